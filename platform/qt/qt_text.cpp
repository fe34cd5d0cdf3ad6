#include "platform/qt/qt_text.h"

#include "platform/cp932.h"

QString ToQString(std::string_view cp932_bytes) {
  return QString::fromStdString(cp932::ToUtf8(cp932_bytes));
}

std::optional<std::string> ToCp932(const QString& text) {
  // A lone surrogate would otherwise be stored as '?'.
  if (!text.isValidUtf16()) return std::nullopt;
  return cp932::FromUtf8(text.toStdString());
}

std::string ToCp932Lossy(const QString& text) {
  return ToCp932(text).value_or(cp932::FromUtf8Lossy(text.toStdString()));
}
