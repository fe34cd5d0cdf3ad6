// The folder chooser on Qt: the toolkit's modal folder dialog, folders only,
// starting at the user's home folder.

#include "platform/forms/folder_chooser.h"

#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace folder_chooser {
namespace {

Chooser& Installed() {
  static Chooser chooser;
  return chooser;
}

std::optional<std::string> AskTheToolkit(const Request& request) {
  QWidget* owner = request.owner ? qt_forms::WidgetOf(*request.owner) : nullptr;
  const QString chosen = QFileDialog::getExistingDirectory(owner, ToQString(request.prompt), QDir::homePath(),
                                                           QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return ToCp932Lossy(QDir::toNativeSeparators(chosen));
}

}  // namespace

std::optional<std::string> Choose(const Request& request) {
  if (const Chooser& chooser = Installed()) return chooser(request);
  return AskTheToolkit(request);
}

void SetChooser(Chooser chooser) { Installed() = std::move(chooser); }

}  // namespace folder_chooser
