// Winsock's headers must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include "wine_program.h"

#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <stdexcept>
#include <thread>

namespace wine_e2e {
namespace {

// Winsock for the whole test program, started once.
void NeedWinsock() {
  // The outcome is kept for later calls too: a failed start is not tried again, and each call then
  // throws below.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup failed");
}

// The visible top-level windows of a process with this class (and title).
std::vector<HWND> WindowsOf(DWORD process_id, std::wstring_view window_class,
                            std::optional<std::wstring_view> title) {
  // EnumWindows takes a plain function, so its lambda captures nothing; what to look for and what
  // was found travel through this struct as the LPARAM.
  struct Search {
    DWORD process_id;
    std::wstring_view window_class;
    std::optional<std::wstring_view> title;
    std::vector<HWND> found;
  } search{process_id, window_class, title, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        // The title is read last, since TextOf sends a message and waits for the answer: only
        // windows of the wanted process are asked, and a hung window of another program cannot
        // hold up the search.
        if (owner == search.process_id && IsWindowVisible(hwnd) && search.window_class == name &&
            (!search.title || *search.title == TextOf(hwnd))) {
          search.found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The job of every program this test program starts: ended by the system,
// with all its programs, once this program's handle to it is closed, which
// its end does however it comes.
HANDLE ProgramsJob() {
  // Held in a static and never closed here, as closing it would end the programs. When the lambda
  // throws, the static stays unset and the next call tries again.
  static const HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (!made) throw std::runtime_error("cannot make a job (error " + std::to_string(GetLastError()) + ")");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      throw std::runtime_error("cannot set the job's limits (error " + std::to_string(GetLastError()) + ")");
    }
    return made;
  }();
  return job;
}

}  // namespace

std::filesystem::path RingdexExe() { return RINGDEX_EXE; }
std::filesystem::path RingcfgExe() { return RINGCFG_EXE; }
std::filesystem::path EndSessionHelperExe() { return END_SESSION_HELPER_EXE; }
std::filesystem::path ScreenshotFile(std::string_view name) {
  return std::filesystem::path(SCREENSHOT_DIR) / name;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // `done` is asked before the clock, so it runs at least once even with a limit of zero. A call
  // of `done` that blocks is not cut short.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

Process::Process(const std::filesystem::path& exe, const std::filesystem::path& work_dir,
                 const std::wstring& arguments) {
  // The quotes keep a path with spaces together as the first argument. `arguments` goes in as it
  // stands, so the caller quotes what needs it. CreateProcessW may write into the command line,
  // hence a string of its own and data() below.
  std::wstring command = L"\"" + exe.wstring() + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Wine now and then refuses a start while the program started before is
  // still ending (seen once in many runs of the end-of-session helper): the
  // start is tried a few times before the test fails, and the failure names
  // the system's error.
  DWORD error = 0;
  // Fetched before any start: if the job cannot be made, this throws while there is no suspended
  // process to clean up.
  const HANDLE job = ProgramsJob();
  // With 200 ms after each refusal, five attempts take about a second before the constructor
  // throws.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Suspended until it is in the job: nothing it does comes before.
    if (CreateProcessW(exe.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       work_dir.wstring().c_str(), &startup, &info_)) {
      if (!AssignProcessToJobObject(job, info_.hProcess)) {
        // Kept before the cleanup, whose own calls may overwrite the last error. The cleanup is
        // done here because the destructor does not run for an object whose constructor throws.
        error = GetLastError();
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
        throw std::runtime_error("cannot put " + exe.string() + " into the job (error " + std::to_string(error) + ")");
      }
      ResumeThread(info_.hThread);
      return;
    }
    error = GetLastError();
    std::this_thread::sleep_for(200ms);
  }
  throw std::runtime_error("cannot start " + exe.string() + " (error " + std::to_string(error) + ")");
}

Process::~Process() {
  if (Running()) {
    TerminateProcess(info_.hProcess, 1);
    // TerminateProcess only begins the end. The wait lets the process let go of its exe and its
    // current folder, so that a temporary folder declared before it can be deleted afterwards.
    WaitForSingleObject(info_.hProcess, 10000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

// A wait of zero only looks: the handle is signalled once the process has ended.
bool Process::Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::WaitForExit(std::chrono::milliseconds limit) const {
  if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  // Asked only after the wait has succeeded; for a process still running it would give
  // STILL_ACTIVE (259), which looks like an exit code.
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

HWND WaitForWindow(DWORD process_id, std::wstring_view window_class,
                   std::optional<std::wstring_view> title, std::chrono::milliseconds limit) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const std::vector<HWND> windows = WindowsOf(process_id, window_class, title);
        // Set anew on each round, so after a time-out it is nullptr and not a window from an
        // earlier look.
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
      },
      limit);
  return found;
}

std::wstring TextOf(HWND hwnd) {
  // WM_GETTEXT, which reaches the windows of another process too.
  const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  // The length leaves out the closing null but WM_GETTEXT's size counts it: for "Yobelo" the
  // length is 6, the buffer 7 and the count copied 6, so the resize drops the null. Going by the
  // count copied also covers a text that became shorter between the two messages.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

HWND ChildWithText(HWND parent, std::wstring_view window_class, std::wstring_view text) {
  struct Search {
    std::wstring_view window_class;
    std::wstring_view text;
    HWND found;
  } search{window_class, text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (search.window_class == name && TextOf(hwnd) == search.text) {
          search.found = hwnd;
          // Ends the enumeration, so the first match counts. Without a match `found` stays
          // nullptr.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND SiblingOfClass(HWND sibling, std::wstring_view window_class) {
  // A string_view need not end in a null, which FindWindowExW needs.
  const std::wstring name(window_class);
  // The search begins at the parent's first child, so the control found may also stand before
  // `sibling`.
  return FindWindowExW(GetParent(sibling), nullptr, name.c_str(), nullptr);
}

std::optional<Box> WaitForBox(DWORD process_id, std::chrono::milliseconds limit) {
  // #32770 is the system's class for dialogs, message boxes among them. No title is asked for, so
  // a box with an unexpected caption is still found and the test can compare it.
  HWND hwnd = WaitForWindow(process_id, L"#32770", std::nullopt, limit);
  if (!hwnd) return std::nullopt;
  Box box{hwnd, TextOf(hwnd), {}};
  // The text is the box's static control that is not its icon.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    const std::wstring text = TextOf(child);
    // With several such controls the last one counts; with none the text stays empty.
    if (std::wstring_view(name) == L"Static" && !text.empty()) box.text = text;
  }
  return box;
}

// Takes the first button in the box. The click is posted, so this returns before the box has
// closed; a test waits for what follows, such as the program's exit.
void PressOk(const Box& box) { ClickAndGoOn(FindWindowExW(box.hwnd, nullptr, L"Button", nullptr)); }

// SendMessageW returns only when the button's window has dealt with the click.
void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// Posted, because a sent click would not return until the modal box its handler opens is closed,
// and the test could then never answer that box.
void ClickAndGoOn(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void Type(HWND edit, std::wstring_view text) {
  const std::wstring value(text);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

bool UdpPortBound(int port) {
  // The machine's table of UDP sockets, looked at without binding anything.
  ULONG size = 0;
  // Without a buffer this call only gives the size needed. Sockets may be opened before the second
  // call, so 1024 bytes are added, room for 128 more rows of 8 bytes.
  GetUdpTable(nullptr, &size, FALSE);
  std::vector<unsigned char> buffer(size + 1024);
  size = static_cast<ULONG>(buffer.size());
  // A table that cannot be read counts as not bound; a caller inside WaitUntil simply asks again.
  if (GetUdpTable(reinterpret_cast<MIB_UDPTABLE*>(buffer.data()), &size, FALSE) != NO_ERROR) return false;
  const auto* table = reinterpret_cast<const MIB_UDPTABLE*>(buffer.data());
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    // The port stands in network byte order in the low 16 bits: 5514 (0x158A) reads as 0x8A15 on a
    // little-endian machine until ntohs turns it round. The local address is not compared, so a
    // socket on any IPv4 address counts.
    if (ntohs(static_cast<u_short>(table->table[i].dwLocalPort)) == port) return true;
  }
  return false;
}

int BindError(int port) {
  NeedWinsock();
  SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  // The error is read before closesocket, which may change it.
  const int error =
      bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : WSAGetLastError();
  closesocket(probe);
  return error;
}

void SendDatagram(int port, std::string_view bytes) {
  NeedWinsock();
  SOCKET sender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Success means only that the datagram was handed over, not that a program received it; a test
  // looks for the effect in the logger's files.
  const int sent = sendto(sender, bytes.data(), static_cast<int>(bytes.size()), 0,
                          reinterpret_cast<sockaddr*>(&address), sizeof address);
  closesocket(sender);
  if (sent != static_cast<int>(bytes.size())) throw std::runtime_error("sendto failed");
}

std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  // A stamp such as "2005/06/10 09:12:40 " has 20 characters, 21 with the null.
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S ", &local);
  return text;
}

bool IsStampedLine(std::string_view line, std::time_t from, std::time_t to, std::string_view rest) {
  // The test cannot know in which second the logger wrote the line, so each one is tried, both
  // ends included: from 100 to 102 makes three stamps. With `from` after `to` nothing matches.
  for (std::time_t t = from; t <= to; ++t) {
    if (line == Stamp(t) + std::string(rest)) return true;
  }
  return false;
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The same answer as for an empty file, so a caller waiting for lines needs no case of its own
  // for a file not yet there.
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(handle);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\r\nb" gives "a", an empty line and, from the step below, "b"; "a\r\n" gives "a" alone,
  // with no empty line at the end. A lone LF does not end a line.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// The port is free when asked for but not reserved; it is held only once the logger binds it.
// Program(), Settings() and Work() rest on root_, which is made before this body runs.
LoggerFolders::LoggerFolders(const std::filesystem::path& exe) : port_(FreeUdpPort()) {
  std::filesystem::create_directories(Program().parent_path());
  std::filesystem::create_directories(Work());
  std::filesystem::copy_file(exe, Program());
  testing_support::WriteBytes(Settings(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port_) + "\r\n");
  // 09012345678,山田商店
  testing_support::WriteBytes(Work() / "teldic.txt", testing_support::Sjis("09012345678,山田商店\r\n"));
}

std::unique_ptr<Process> LoggerFolders::Start() const {
  return std::make_unique<Process>(Program(), Work());
}

std::unique_ptr<Process> LoggerFolders::StartListening() const {
  auto logger = Start();
  // If either wait fails, the exception destroys `logger`, which ends the program.
  if (!MainWindow(*logger)) throw std::runtime_error("the logger showed no window");
  // The window alone is not enough: a datagram sent before the port is bound is lost, and UDP does
  // not repeat it.
  if (!WaitUntil([&] { return UdpPortBound(port_); })) {
    throw std::runtime_error("the logger did not open its port");
  }
  return logger;
}

HWND LoggerFolders::MainWindow(const Process& logger) const {
  return WaitForWindow(logger.Id(), L"RingdexForm", L"Yobelo");
}

void LoggerFolders::SendCall(std::string_view number) const {
  // As the router sends it: syslog's priority, then the message.
  SendDatagram(port_, "<30>Detect call at bri1 from " + std::string(number));
}

}  // namespace wine_e2e
