// The folder chooser on Qt: the toolkit's modal folder dialog, folders only,
// starting at the user's home folder.

#include "platform/forms/toolkit.h"

#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFileDialog>

namespace folder_chooser::toolkit {

std::optional<std::string> Ask(const Request& request) {
  QWidget* owner = request.owner ? qt_forms::WidgetOf(*request.owner) : nullptr;
  const QString chosen = QFileDialog::getExistingDirectory(owner, ToQString(request.prompt), QDir::homePath(),
                                                           QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(chosen).toStdString();
}

}  // namespace folder_chooser::toolkit
