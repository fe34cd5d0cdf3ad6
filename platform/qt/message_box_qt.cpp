// Message boxes on Qt: a QMessageBox, plain text, one OK button (Yes and No
// for a question), wide enough for its caption.

#include "platform/forms/toolkit.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/window_frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace message_box {
namespace {

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The window manager writes the caption in the title bar, in a bold face,
// beside the window's icon and buttons; a box only as wide as its text would
// show the caption cut off.
constexpr int kTitleBarButtonsWidth = 100;

void WidenForCaption(QMessageBox& box) {
  QFont title_font = box.font();
  title_font.setBold(true);
  const int wanted = QFontMetrics(title_font).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsWidth;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

void Fill(QMessageBox& box, std::string_view caption, std::string_view text, Icon icon) {
  box.setWindowTitle(ToQString(caption));
  // Our texts are plain; a "<" in a caller's name must not turn on rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  box.setIcon(ToQtIcon(icon));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  WidenForCaption(box);
  // Centred on the screen, frame included, as the old class library's
  // messages were; Qt would put a box over the window it belongs to, and a
  // window manager may leave it at that window's corner.
  FramePlacement::CentreOnScreen(&box);
}

}  // namespace

namespace toolkit {

void ShowModal(std::string_view caption, std::string_view text, Icon icon) {
  // Like the simple message of the old class library, the box belongs to the
  // window the user is working in, if any.
  QMessageBox box(QApplication::activeWindow());
  Fill(box, caption, text, icon);
  box.exec();  // nested event loop: datagrams keep being handled meanwhile
}

bool AskModal(std::string_view caption, std::string_view text) {
  QMessageBox box(QApplication::activeWindow());
  Fill(box, caption, text, Icon::Question);
  // The buttons' texts come from Qt's translations (はい, いいえ).
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void ShowModeless(std::string_view caption, std::string_view text, Icon icon) {
  auto* box = new QMessageBox();
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  Fill(*box, caption, text, icon);
  box->show();
}

}  // namespace toolkit
}  // namespace message_box
