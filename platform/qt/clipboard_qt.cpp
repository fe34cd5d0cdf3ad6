// The clipboard on Qt: the application's clipboard, its text.

#include "platform/forms/clipboard.h"

#include "platform/qt/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace clipboard {

void SetText(std::string_view cp932) { QGuiApplication::clipboard()->setText(ToQString(cp932)); }

}  // namespace clipboard
