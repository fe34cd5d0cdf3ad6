#include "platform/desktop_identity.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QString>

namespace desktop_identity {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/ringdex-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

void Set(std::string_view desktop_file_name, std::string_view cp932_display_name) {
  QGuiApplication::setDesktopFileName(
      QString::fromLatin1(desktop_file_name.data(), static_cast<qsizetype>(desktop_file_name.size())));
  // The name, not Qt's separate display name: the display name follows it,
  // and Qt adds a display name set apart to every window title on X11
  // ("確認 — Yobelo"), where the captions must stay as they are. Qt's tray
  // names the program by it in notifications too.
  QCoreApplication::setApplicationName(ToQString(cp932_display_name));
  QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace desktop_identity
