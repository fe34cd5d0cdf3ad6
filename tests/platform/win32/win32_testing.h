#pragma once

// Helpers of the Win32 component tests: handling what is waiting in the
// message loop until a condition holds (or a time limit for a hang).

#include "platform/forms/application.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string_view>

namespace win32_testing {

// A form of this test program by its caption (tests of other programs run
// side by side, with windows of the same captions).
inline HWND OurForm(const wchar_t* caption) {
  struct Search {
    const wchar_t* caption;
    HWND found;
  } search{caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {}, text[256] = {};
        GetClassNameW(hwnd, name, 64);
        GetWindowTextW(hwnd, text, 256);
        if (std::wstring_view(name) == L"RingdexForm" &&
            (!search->caption || std::wstring_view(text) == search->caption)) {
          search->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    application::ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

}  // namespace win32_testing
