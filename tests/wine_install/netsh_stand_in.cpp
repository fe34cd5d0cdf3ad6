// A stand-in for Windows' netsh.exe in the test's Wine prefix, whose own
// netsh does nothing: it appends its command line, as UTF-8, to
// netsh-calls.txt beside itself, so that the test reads which firewall
// rules the installer asked for and which it removed.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const wchar_t* line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), size, nullptr, nullptr);
  std::ofstream calls(std::filesystem::path(self).parent_path() / L"netsh-calls.txt", std::ios::app | std::ios::binary);
  calls << text << '\n';
  return calls ? 0 : 1;
}
