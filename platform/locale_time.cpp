/*
 * Scans the locale's long time format run by run, keeps the hour, minute, second and AM/PM fields,
 * and drops the rest, such as unit words, separators and a time zone.
 */
#include "platform/locale_time.h"

#include <QLocale>
#include <QStringList>
#include <QTime>

QString DigitTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QStringList fields;
  QString marker;
  bool marker_first = false;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      // A doubled quote, which stands for a literal one, toggles twice and so leaves the state as
      // it was.
      quoted = !quoted;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    const QString token = format.mid(i, run);
    i += run;
    if (quoted) continue;
    if (c == u'h' || c == u'H') {
      fields << token;
    } else if (c == u'm' || c == u's') {
      // Between colons, minutes and seconds always take two digits.
      fields << QString(2, c);
    } else if (c == u'a' || c == u'A') {
      // "AP", "ap" or "A": the marker ends after the optional p/P.
      marker = c == u'a' ? QStringLiteral("ap") : QStringLiteral("AP");
      if (i < format.size() && (format[i] == u'p' || format[i] == u'P')) ++i;
      // No field seen yet means the marker leads: "AP h:mm:ss" keeps it in front, "h:mm:ss AP"
      // behind.
      marker_first = fields.isEmpty();
    }
  }
  QString result = fields.join(u':');
  if (!marker.isEmpty()) result = marker_first ? marker + u' ' + result : result + u' ' + marker;
  return result;
}

QString DigitTimeText(const QLocale& locale, const QTime& time) {
  return locale.toString(time, DigitTimeFormat(locale));
}
