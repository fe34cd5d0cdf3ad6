// Shows the logger's main window at its default bounds on a real X display
// without a notification area (the screenshot test runs this under Xvfb with
// a window manager and no tray), so that the menu bar carries the tray
// menu's two items too; reports each top-level item that Qt moved into the
// bar's extension ("››") or drew past the bar's end (the journal's item, the
// last, may go there), and saves what the X server shows of the window, its
// frame included, as a PNG.
//
// Usage: menu_bar_screenshot OUTPUT.png

#include "platform/forms/application.h"
#include "platform/forms/tray_icon.h"
#include "platform/qt/qt_impl.h"
#include "ringdex/Unit1.h"
#include "ringdex/texts.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <iostream>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: menu_bar_screenshot OUTPUT.png\n";
    return 2;
  }
  if (TTrayIcon::Available()) {
    std::cerr << "this desktop has a notification area: the bar has no tray items\n";
    return 1;
  }
  const testing_support::TempDir program, work;
  testing_support::WriteBytes(program / "ringdex.ini",
                              "[SYSTEM]\r\nSERVERPORT=" + std::to_string(testing_support::FreeUdpPort()) + "\r\n");
  QDir::setCurrent(QString::fromStdString(work.path().string()));

  application::SetTitle(texts::kProductTitle);
  TForm1 form(program / "ringdex.ini", program.path());
  form.Show();
  auto& window = static_cast<QMainWindow&>(*qt_forms::WidgetOf(form));
  const bool ready = testing_support::WaitUntil([&] {
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           window.frameGeometry().size() != window.geometry().size();
  });
  if (!ready) {
    std::cerr << "the window did not show with its frame\n";
    return 1;
  }
  window.repaint();
  QCoreApplication::processEvents();

  // The bar's own three items and the tray menu's two stand on the bar; the
  // journal's, the last, is the one the bar may move into its extension.
  int problems = 0;
  QMenuBar* bar = window.menuBar();
  std::cerr << "window " << window.frameGeometry().width() << " wide, bar " << bar->width() << "\n";
  const QList<QAction*> actions = bar->actions();
  if (actions.size() != 6) {
    std::cerr << "the bar has " << actions.size() << " items, not 6\n";
    return 1;
  }
  bool journal_aside = false;
  for (QAction* action : actions) {
    const QRect item = bar->actionGeometry(action);
    std::cerr << action->text().toStdString() << ": " << item.left() << " to " << item.right() << "\n";
    if (item.isEmpty() || !bar->rect().contains(item)) {
      std::cerr << "  not on the bar, which ends at " << bar->rect().right() << "\n";
      if (action == actions.back()) {
        journal_aside = true;
      } else {
        ++problems;
      }
    }
  }
  const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  const bool extended = extension && extension->isVisible();
  if (extended != journal_aside) {
    std::cerr << (extended ? "the bar shows its extension for no item\n" : "an item is off the bar, no extension\n");
    ++problems;
  }

  const QRect outer = window.frameGeometry();
  const QPixmap shot = window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height());
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot save the screenshot\n";
    return 1;
  }
  return problems == 0 ? 0 : 1;
}
