// The clipboard on Qt: the application's QClipboard.

#include "platform/forms/clipboard.h"

#include "platform/qt/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipboard {

// False only when Qt has no clipboard to give; true says the text was handed to it, not that the
// system took it.
bool SetText(std::string_view cp932) {
  QClipboard* board = QGuiApplication::clipboard();
  if (board == nullptr) return false;
  board->setText(ToQString(cp932));
  return true;
}

std::optional<std::string> Text() {
  QClipboard* board = QGuiApplication::clipboard();
  if (board == nullptr) return std::nullopt;
  const QMimeData* data = board->mimeData();
  // Nothing is returned for a clipboard without text, such as a picture alone, so callers can tell
  // that from a string.
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return ToCp932Lossy(data->text());
}

}  // namespace clipboard
