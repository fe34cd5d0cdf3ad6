// The toolkit-free part of opening a file in its default program: the test
// seam in front of the toolkit's open.

#include "platform/forms/document_opener.h"

#include "platform/forms/toolkit.h"

#include <utility>

namespace document_opener {
namespace {

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

}  // namespace

bool Open(const std::filesystem::path& file, std::string& reason) {
  reason.clear();
  if (const Opener& opener = CurrentOpener()) return opener(file, reason);
  return toolkit::Open(file, reason);
}

void SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

}  // namespace document_opener
