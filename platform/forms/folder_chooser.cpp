// The toolkit-free part of the folder chooser: the test seam in front of
// the platform's chooser.

#include "platform/forms/folder_chooser.h"

#include "platform/forms/toolkit.h"

#include <utility>

namespace folder_chooser {
namespace {

Chooser& Installed() {
  static Chooser chooser;
  return chooser;
}

}  // namespace

std::optional<std::string> Choose(const Request& request) {
  if (const Chooser& chooser = Installed()) return chooser(request);
  return toolkit::Ask(request);
}

void SetChooser(Chooser chooser) { Installed() = std::move(chooser); }

}  // namespace folder_chooser
