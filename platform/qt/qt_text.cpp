/*
 * Converts between CP932 bytes and QString by way of UTF-8, marking lone surrogates so that the
 * strict conversion can tell them from a typed '?'.
 */
#include "platform/qt/qt_text.h"

#include "platform/cp932.h"

QString ToQString(std::string_view cp932_bytes) {
  return QString::fromStdString(cp932::ToUtf8(cp932_bytes));
}

std::string ToUtf8Marked(const QString& text) {
  if (text.isValidUtf16()) return text.toStdString();
  QString marked;
  marked.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A valid pair is copied whole and the index skips its second half: D83D DE00 stays, while
    // D83D before 'A' becomes U+FFFD, then 'A'.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      marked += c;
      marked += text[++i];
    } else {
      marked += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
    }
  }
  return marked.toStdString();
}

std::optional<std::string> ToCp932(const QString& text) { return cp932::FromUtf8(ToUtf8Marked(text)); }

std::string ToCp932Lossy(const QString& text) {
  return ToCp932(text).value_or(cp932::FromUtf8Lossy(text.toStdString()));
}
