#include "support/refused_write.h"

#include "support/held_file.h"

namespace testing_support {

struct WritesRefused::Hold {
  explicit Hold(const std::filesystem::path& path) : file(path) {}
  HeldFile file;
};

WritesRefused::WritesRefused(const std::filesystem::path& file) : hold_(std::make_unique<Hold>(file)) {}

WritesRefused::~WritesRefused() { Release(); }

void WritesRefused::Release() { hold_.reset(); }

const char* WritesRefused::Cause() { return "a file held open by another program"; }

}  // namespace testing_support
