#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace message_box {
namespace {

Responder& CurrentResponder() {
  static Responder responder;
  return responder;
}

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessage(std::string_view text) {
  // Like the simple message of the old class library, the box belongs to the
  // window the user is working in, if any.
  Show(application::Title(), text, Icon::None);
}

void Show(std::string_view caption, std::string_view text, Icon icon) {
  QWidget* parent = QApplication::activeWindow();
  if (const Responder& responder = CurrentResponder()) {
    responder(Shown{std::string(caption), std::string(text), icon});
    return;
  }
  QMessageBox box(parent);
  box.setWindowTitle(ToQString(caption));
  // Our texts are plain; a "<" in a caller's name must not turn on rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  box.setIcon(ToQtIcon(icon));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();  // nested event loop: datagrams keep being handled meanwhile
}

void SetResponder(Responder responder) { CurrentResponder() = std::move(responder); }

}  // namespace message_box
