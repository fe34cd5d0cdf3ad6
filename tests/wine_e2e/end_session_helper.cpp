// What Windows does to a program when the user logs off or shuts down, for
// the tests under Wine: asks the logger's main window whether the session
// may end (WM_QUERYENDSESSION) and, when it agrees, tells it that the
// session ends (WM_ENDSESSION).
//
//   end_session_helper <process id>
//
// The window is found as the shell finds it: the top-level window of class
// "RingdexForm" and title "Yobelo", here the one of the given process.
// Exit code: the window's answer (1 agreed, 0 refused); 2 when there is no
// such window; 3 when it did not answer within a minute (a box it opened
// waits for a person).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

struct Search {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK Look(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t name[64] = {}, title[64] = {};
  GetClassNameW(hwnd, name, 64);
  GetWindowTextW(hwnd, title, 64);
  if (owner == search->process_id && std::wstring_view(name) == L"RingdexForm" &&
      std::wstring_view(title) == L"Yobelo") {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: end_session_helper <process id>\n");
    return 2;
  }
  Search search{static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)), nullptr};
  EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    std::fprintf(stderr, "end_session_helper: no window of the logger in process %s\n", argv[1]);
    return 2;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(search.found, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000,
                           &answer)) {
    std::fprintf(stderr, "end_session_helper: no answer to WM_QUERYENDSESSION\n");
    return 3;
  }
  const bool agreed = answer != 0;
  // The session ends when every program agreed; here the logger is the only
  // one. A program that refused hears nothing more.
  if (agreed) {
    SendMessageTimeoutW(search.found, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, nullptr);
  }
  std::printf("WM_QUERYENDSESSION answered %d\n", agreed ? 1 : 0);
  return agreed ? 1 : 0;
}
