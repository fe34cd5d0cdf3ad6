#include "platform/folder_lock.h"

#include "platform/mutex_name_win32.h"

#include <windows.h>

#include <string>

FolderLock::FolderLock(const std::filesystem::path& folder) {
  // A mutex of the user's session named after the folder: Windows locks no
  // folders, and a lock file would be left behind.
  const std::wstring name =
      platform_win32::MutexNameOf(L"ringdex-settings-folder-", folder.empty() ? "." : folder);
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
  // Abandoned: a writer ended in the middle; the file it replaces atomically
  // is whole all the same, and the lock is ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    ::CloseHandle(mutex);
    return;
  }
  held_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
  if (held_ == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(held_);
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
}
