// Opening a file in its default program on Qt: the desktop's services
// (xdg-open, or the desktop portal in a sandbox), which start the program
// the user's desktop opens such files with. A platform without them (the
// offscreen and minimal ones) still has xdg-open, started directly.

#include "platform/forms/toolkit.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace document_opener::toolkit {

bool Open(const std::filesystem::path& file, std::string&) {
  const QString absolute = QString::fromStdString(std::filesystem::absolute(file).string());
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) return true;
  return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{absolute});
}

}  // namespace document_opener::toolkit
