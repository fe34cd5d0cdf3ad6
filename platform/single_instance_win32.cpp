#include "platform/single_instance.h"

#include "platform/cp932_wide.h"

#include <windows.h>

SingleInstanceGuard::SingleInstanceGuard(std::string_view name, const std::filesystem::path&) {
  // No security attributes, not owned: the mutex only marks that an instance
  // runs; nobody waits on it. It lives in the session's namespace, where
  // only the user's own programs (and administrators) can make objects.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, cp932::ToWide(name).c_str());
  const DWORD error = ::GetLastError();
  if (mutex == nullptr) {
    // The mutex is there, but this process may not open it: a logger
    // started with other rights (as administrator) holds it.
    if (error == ERROR_ACCESS_DENIED) already_exists_ = true;
    // Otherwise another kind of object has the name, which only one of the
    // user's own programs can have made: run without the guard.
    return;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    already_exists_ = true;
    ::CloseHandle(mutex);
    return;
  }
  // Kept open for the whole run; the system closes it when the process ends.
  held_ = reinterpret_cast<std::intptr_t>(mutex);
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (held_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(held_));
}
