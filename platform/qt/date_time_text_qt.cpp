// The general date-time text on Qt: the locale's short date and its long
// time reduced to digits and separators.

#include "platform/forms/date_time_text.h"

#include "platform/qt/locale_time.h"
#include "platform/qt/qt_text.h"

#include <QDateTime>
#include <QLocale>

std::string GeneralDateTimeText(std::chrono::sys_seconds moment) {
  const QDateTime when = QDateTime::fromSecsSinceEpoch(moment.time_since_epoch().count());
  const QLocale locale = QLocale::system();
  QString text = locale.toString(when.date(), QLocale::ShortFormat);
  if (when.time() != QTime(0, 0)) text += u' ' + DigitTimeText(locale, when.time());
  return ToCp932Lossy(text);
}
