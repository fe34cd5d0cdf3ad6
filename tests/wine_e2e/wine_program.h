#pragma once

// The built Windows programs, started under Wine as a user starts them: a
// copy of the program in a temporary program folder with its own
// ringdex.ini, a temporary current folder for the data files; windows,
// boxes and menus found and answered from outside, as another program
// (or a person) would.

#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <windows.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wine_e2e {

using namespace std::chrono_literals;

// The programs under test, as built, and the helper.
std::filesystem::path RingdexExe();
std::filesystem::path RingcfgExe();
std::filesystem::path EndSessionHelperExe();
// Where the screenshots go (the build folder).
std::filesystem::path ScreenshotFile(std::string_view name);

// Runs `done` until it holds or `limit` passes (a hang fails, a slow Wine does not).
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s);

// A program the test started, owned by it: it ends with the test however
// the test ends. Going out of scope ends a program that still runs (a test
// that failed half-way), and every program runs in a job of the test
// program's that the system ends when the test program's last handle to it
// goes, so that a test program killed outright (a time-out) takes its
// programs along.
class Process {
 public:
  // Starts `exe` in `work_dir` with `arguments`.
  Process(const std::filesystem::path& exe, const std::filesystem::path& work_dir,
          const std::wstring& arguments = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  // The exit code once the process has ended; nothing after `limit`.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit = 30s) const;

 private:
  PROCESS_INFORMATION info_{};
};

// The visible top-level window of the process with this class (and title,
// if given), once there is one; nullptr after `limit`.
HWND WaitForWindow(DWORD process_id, std::wstring_view window_class,
                   std::optional<std::wstring_view> title = {}, std::chrono::milliseconds limit = 30s);

std::wstring TextOf(HWND hwnd);
// The control among the window's descendants with this class and text.
HWND ChildWithText(HWND parent, std::wstring_view window_class, std::wstring_view text);
// The first control of this class beside `sibling` (in the same parent).
HWND SiblingOfClass(HWND sibling, std::wstring_view window_class);

// A message box of the process, as it shows it.
struct Box {
  HWND hwnd = nullptr;
  std::wstring caption;
  std::wstring text;
};
std::optional<Box> WaitForBox(DWORD process_id, std::chrono::milliseconds limit = 30s);
// Presses the box's OK button, as the user does.
void PressOk(const Box& box);
// Clicks a button, radio button or check box of another process and waits
// until its handler has run.
void Click(HWND button);
// Clicks a button whose handler opens a modal box, without waiting in it.
void ClickAndGoOn(HWND button);
// Types a text into an edit box of another process (replacing its text).
void Type(HWND edit, std::wstring_view text);

// UDP over loopback: a port nobody holds now, whether a socket of this
// machine is bound to a port, and one datagram to 127.0.0.1.
using testing_support::FreeUdpPort;
bool UdpPortBound(int port);
// The Winsock error of binding a UDP socket to the port on every address
// (0 when it binds; the socket is closed again at once).
int BindError(int port);
void SendDatagram(int port, std::string_view bytes);

// "yyyy/mm/dd hh:nn:ss " of a local time, as every call and marker line opens.
std::string Stamp(std::time_t when);
// Whether `line` is Stamp(t) followed by `rest` for a second t in [from, to].
bool IsStampedLine(std::string_view line, std::time_t from, std::time_t to, std::string_view rest);
// A file's lines without their CR LF; the bytes after the last CR LF, if any,
// last. Read as a well-behaved program reads a file that the logger may be
// replacing at that moment: sharing reading, writing and deleting, so that the
// logger never has to wait for the test. None while it cannot be opened.
std::vector<std::string> FileLines(const std::filesystem::path& file);

// The logger in folders of its own: ringdex.exe with a ringdex.ini that
// names a free port, and a work folder holding the phone book.
class LoggerFolders {
 public:
  explicit LoggerFolders(const std::filesystem::path& exe);

  std::filesystem::path Program() const { return root_.path() / "program" / "ringdex.exe"; }
  std::filesystem::path Settings() const { return root_.path() / "program" / "ringdex.ini"; }
  std::filesystem::path Work() const { return root_.path() / "work"; }
  std::filesystem::path History() const { return Work() / "history.txt"; }
  int Port() const { return port_; }

  std::unique_ptr<Process> Start() const;
  // Starts the logger and waits until its window shows and its port is open.
  std::unique_ptr<Process> StartListening() const;
  // The logger's main window, as the shell finds it.
  HWND MainWindow(const Process& logger) const;

  // The router's call message for `number`.
  void SendCall(std::string_view number) const;

 private:
  testing_support::TempDir root_;
  int port_;
};

}  // namespace wine_e2e

