#pragma once

// Times written as the user's locale writes them, but with digits and colons
// only, as the desktops this program comes from show their long time
// ("H:mm:ss" in Japanese) where Qt's long format would spell the units out
// ("H時mm分ss秒").

#include <QString>

class QLocale;
class QTime;

// The locale's long time format reduced to its hour, minute and second
// fields, in its order, joined by colons: the hour as the locale pads it,
// minutes and seconds in two digits; a 12-hour locale keeps its AM/PM marker
// on the side where the locale puts it.
QString DigitTimeFormat(const QLocale& locale);

QString DigitTimeText(const QLocale& locale, const QTime& time);
