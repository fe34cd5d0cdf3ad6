#include "platform/folder_lock.h"

#include <windows.h>

#include <cwctype>
#include <string>
#include <system_error>

namespace {

// A mutex of the user's session named after the folder: Windows locks no
// folders, and a lock file would be left behind. The same folder gives the
// same name however it was written (letter case, separators, relative);
// the name is a hash, since a mutex name may hold no '\' and is limited in
// length.
std::wstring MutexName(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
  if (ec) full = folder;
  std::wstring text = full.lexically_normal().native();
  while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : text) {
    hash ^= static_cast<std::uint64_t>(c == L'/' ? L'\\' : std::towupper(c));
    hash *= 1099511628211ull;
  }
  return L"ringdex-settings-folder-" + std::to_wstring(hash);
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MutexName(folder).c_str());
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
