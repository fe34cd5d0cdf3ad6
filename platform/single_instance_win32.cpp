#include "platform/single_instance.h"

#include "platform/cp932_wide.h"

#include <windows.h>

SingleInstanceGuard::SingleInstanceGuard(std::string_view name) {
  // No security attributes, not owned: the mutex only marks that an instance
  // runs; nobody waits on it. It lives in the session's namespace.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, cp932::ToWide(name).c_str());
  if (mutex == nullptr) return;  // no mutex at all: run without the guard
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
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
