// Shows the settings editor's dialog on a real X display (the screenshot test
// runs this under Xvfb with a window manager) with stored settings, and saves
// what the X server shows of it, its frame included, as a PNG; and the first
// group box alone, as the dialog draws it, for the test to look at.
//
// Usage: editor_screenshot OUTPUT.png GROUPBOX.png

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/qt/qt_impl.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <iostream>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
  if (argc != 3) {
    std::cerr << "usage: editor_screenshot OUTPUT.png GROUPBOX.png\n";
    return 2;
  }
  const testing_support::TempDir program;
  testing_support::WriteBytes(program / "ringdex.ini",
                              testing_support::Sjis("[SYSTEM]\r\nDETECT=InComing Call from\r\nSERVERPORT=5514\r\n"
                                                    "[DIC]\r\nDIR=/srv/マスター電話帳\r\n"));

  application::SetTitle(ringcfg_texts::kTitle);
  TForm1 form(program / "ringdex.ini");
  form.Show();
  QWidget& window = *qt_forms::WidgetOf(form);

  // Centred by its frame once the window manager has drawn one.
  const bool ready = testing_support::WaitUntil([&] {
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           window.frameGeometry().size() != window.geometry().size() &&
           window.frameGeometry().center() == window.screen()->geometry().center();
  });
  if (!ready) {
    std::cerr << "the dialog did not show centred with its frame\n";
    return 1;
  }
  window.repaint();
  application::ProcessMessages();

  const QRect outer = window.frameGeometry();
  const QPixmap shot = window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height());
  const QPixmap group_box = qt_forms::WidgetOf(*form.GroupBox1)->grab();
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ||
      !group_box.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::cerr << "cannot save the screenshots\n";
    return 1;
  }
  return 0;
}
