/*
 * Refuses writes by keeping a HeldFile open from construction until Release, so a file that cannot
 * be held makes the constructor throw. Destroying the Hold closes the handle, and no permission
 * has to be restored. Resetting an empty hold_ does nothing, so the destructor may follow Release.
 */
#include "support/refused_write.h"

#include "support/held_file.h"

#include <windows.h>

namespace testing_support {

struct WritesRefused::Hold {
  explicit Hold(const std::filesystem::path& path) : file(path) {}
  HeldFile file;
};

WritesRefused::WritesRefused(const std::filesystem::path& file) : hold_(std::make_unique<Hold>(file)) {}

WritesRefused::~WritesRefused() { Release(); }

void WritesRefused::Release() { hold_.reset(); }

const char* WritesRefused::Cause() { return "a file held open by another program"; }

bool WritesRefused::RefusesTheWholeFolder() { return false; }

// The code depends on the operation: opening the held file for writing gives a sharing violation,
// renaming over it access denied.
bool WritesRefused::Explains(const std::error_code& error) {
  return error == std::error_code(ERROR_ACCESS_DENIED, std::system_category()) ||
         error == std::error_code(ERROR_SHARING_VIOLATION, std::system_category());
}

// The rename over a file that another program holds without sharing its
// removal is refused as access denied.
const char* WritesRefused::ReasonWords() { return "アクセスが拒否されました"; }

struct FileWritesRefused::Hold {
  explicit Hold(const std::filesystem::path& path) : file(path) {}
  HeldFile file;
};

FileWritesRefused::FileWritesRefused(const std::filesystem::path& file) : hold_(std::make_unique<Hold>(file)) {}

FileWritesRefused::~FileWritesRefused() { Release(); }

void FileWritesRefused::Release() { hold_.reset(); }

const char* FileWritesRefused::ReasonWords() { return "他のプログラムが使用中です"; }

}  // namespace testing_support
