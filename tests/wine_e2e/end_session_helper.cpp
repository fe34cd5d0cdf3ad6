// What Windows does to a program when the user logs off or shuts down, for
// the tests under Wine: asks each top-level window of the program, hidden
// ones too, whether the session may end (WM_QUERYENDSESSION) and, when every
// one agrees, lets each know that the session ends (WM_ENDSESSION, wParam
// TRUE).
// At the first refusal the end is called off: the windows that agreed before
// hear WM_ENDSESSION with wParam FALSE, the one that refused nothing more.
//
//   end_session_helper <process id>
//
// A window that goes while it is asked (its program ended as it agreed)
// counts as agreeing. Each window's answer is printed.
// Exit code: 1 every window agreed; 0 one refused; 2 when the process has no
// window; 3 when a window did not answer within a minute (a box it opened
// waits for a person).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  DWORD process_id;
  std::vector<HWND> found;
};

BOOL CALLBACK Look(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == search->process_id) search->found.push_back(hwnd);
  return TRUE;
}

std::string NameOf(HWND hwnd) {
  char name[64] = {}, title[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  GetWindowTextA(hwnd, title, sizeof title);
  return std::string(name) + " \"" + title + "\"";
}

void SendEndSession(const std::vector<HWND>& windows, BOOL ending) {
  for (HWND hwnd : windows) {
    if (!IsWindow(hwnd)) continue;
    SendMessageTimeoutW(hwnd, WM_ENDSESSION, ending, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: end_session_helper <process id>\n");
    return 2;
  }
  Search search{static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)), {}};
  EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
  if (search.found.empty()) {
    std::fprintf(stderr, "end_session_helper: no window of process %s\n", argv[1]);
    return 2;
  }
  std::vector<HWND> agreed;
  for (HWND hwnd : search.found) {
    const std::string name = NameOf(hwnd);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer)) {
      if (!IsWindow(hwnd)) {
        std::printf("%s: gone\n", name.c_str());
        continue;
      }
      std::fprintf(stderr, "end_session_helper: %s did not answer WM_QUERYENDSESSION\n", name.c_str());
      return 3;
    }
    std::printf("%s: WM_QUERYENDSESSION answered %d\n", name.c_str(), answer != 0 ? 1 : 0);
    if (answer == 0) {
      SendEndSession(agreed, FALSE);
      return 0;
    }
    agreed.push_back(hwnd);
  }
  SendEndSession(agreed, TRUE);
  return 1;
}
