#pragma once

// Holds an exclusive lock on a folder while one settings write reads, edits
// and replaces its file. The file itself cannot carry the lock, since every
// write puts a new file in its place; without a lock two programs writing at
// the same moment could each drop the other's key. Readers need no lock: they
// see the old file or the new one, never a mix. Without the lock (it cannot be
// had) the write still goes ahead, as the profile functions would.

#include <cstdint>
#include <filesystem>

class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  // The locked folder's descriptor or the mutex's handle; -1: none.
  std::intptr_t held_ = -1;
};
