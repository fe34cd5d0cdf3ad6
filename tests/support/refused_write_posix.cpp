/*
 * Takes write access away through the helpers of temp_dir.h and gives it back at Release or when
 * the object ends. Each Hold keeps the path to restore. An empty hold_ marks the restoring as
 * done, so the destructor can follow an explicit Release without undoing anything twice.
 */
#include "support/refused_write.h"

#include "support/temp_dir.h"

namespace testing_support {

struct WritesRefused::Hold {
  std::filesystem::path folder;
};

// The file needs a folder part in its path: parent_path of a bare name is empty.
WritesRefused::WritesRefused(const std::filesystem::path& file)
    : hold_(std::make_unique<Hold>(Hold{file.parent_path()})) {
  MakeFolderAndItsFilesReadOnly(hold_->folder);
}

WritesRefused::~WritesRefused() { Release(); }

void WritesRefused::Release() {
  if (!hold_) return;
  // Restoring comes before the reset, because the path lives in the Hold.
  MakeFolderAndItsFilesWritable(hold_->folder);
  hold_.reset();
}

const char* WritesRefused::Cause() { return "a read-only folder with read-only files"; }

bool WritesRefused::RefusesTheWholeFolder() { return true; }

// Refused by the mode for a user, by the immutable flag for root.
bool WritesRefused::Explains(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

const char* WritesRefused::ReasonWords() { return "アクセスが拒否されました"; }

struct FileWritesRefused::Hold {
  std::filesystem::path file;
};

FileWritesRefused::FileWritesRefused(const std::filesystem::path& file)
    : hold_(std::make_unique<Hold>(Hold{file})) {
  MakeFileReadOnly(file);
}

FileWritesRefused::~FileWritesRefused() { Release(); }

void FileWritesRefused::Release() {
  if (!hold_) return;
  MakeFileWritable(hold_->file);
  hold_.reset();
}

const char* FileWritesRefused::ReasonWords() { return "アクセスが拒否されました"; }

}  // namespace testing_support
