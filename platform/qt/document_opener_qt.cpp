// Opening a file in its default program on Qt: the desktop's services
// (xdg-open, or the desktop portal in a sandbox), which start the program
// the user's desktop opens such files with.

#include "platform/forms/toolkit.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace document_opener::toolkit {

bool Open(const std::filesystem::path& file, std::string&) {
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(absolute.string())));
}

}  // namespace document_opener::toolkit
