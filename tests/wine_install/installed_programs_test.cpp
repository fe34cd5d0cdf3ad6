// The programs as the installer leaves them, looked at by a standard user
// under Wine: the program folder in Program Files, which the user may not
// write (installer_test.sh makes it so from the Linux side, with the
// administrator's ringdex.ini and shigai.txt in it); the Start menu, the
// start at log-on and the list of installed programs; the logger started as
// a user starts it, keeping its settings and data files in the user's own
// folder; and what stays after the removal.
//
// installer_test.sh runs the suites one phase at a time: FirstStart with an
// older version installed, Installed after the upgrade to this one, Removed
// after the silent removal.

#include "wine_e2e/wine_program.h"

#include "support/screen_dpi.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace wine_e2e;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  return result;
}

fs::path ProgramFolder() { return KnownFolder(FOLDERID_ProgramFiles) / L"Yobelo"; }
fs::path UsersFolder() { return KnownFolder(FOLDERID_LocalAppData) / L"yobelo"; }

// The number a ringdex.ini gives `key` in `section`; 0 without it.
int IniNumber(const fs::path& ini_file, const std::string& section, const std::string& key) {
  const std::string ini = ReadBytes(ini_file);
  const std::size_t begins = ini.find("[" + section + "]\r\n");
  if (begins == std::string::npos) return 0;
  const std::size_t ends = ini.find("\r\n[", begins);
  const std::size_t at = ini.find("\n" + key + "=", begins);
  if (at == std::string::npos || at > ends) return 0;
  return std::stoi(ini.substr(at + 2 + key.size()));
}

// The administrator's port, from the ringdex.ini beside the programs.
int AdministratorsPort() { return IniNumber(ProgramFolder() / L"ringdex.ini", "SYSTEM", "SERVERPORT"); }

// A shortcut as the Start menu shows it: for every user (where Windows puts
// a per-machine package's), or the user's own (where Wine puts it).
struct ShortcutPlace {
  REFKNOWNFOLDERID common;
  REFKNOWNFOLDERID own;
};
const ShortcutPlace kStartMenu{FOLDERID_CommonPrograms, FOLDERID_Programs};
const ShortcutPlace kStartUp{FOLDERID_CommonStartup, FOLDERID_Startup};

std::optional<fs::path> FindShortcut(const ShortcutPlace& place, const std::wstring& name) {
  for (const fs::path& folder : {KnownFolder(place.common), KnownFolder(place.own)}) {
    const fs::path file = folder / (name + L".lnk");
    if (fs::exists(file)) return file;
  }
  return std::nullopt;
}

struct LinkTarget {
  fs::path program;
  fs::path start_folder;
};

// What a shortcut starts, read through the shell's own link object.
std::optional<LinkTarget> ReadShortcut(const fs::path& file) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  std::optional<LinkTarget> target;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    wchar_t program[MAX_PATH] = {}, folder[MAX_PATH] = {};
    if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(program, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
      target = LinkTarget{program, folder};
    }
    persist->Release();
  }
  link->Release();
  return target;
}

// Opens a shortcut as Explorer does on a click.
bool OpenShortcut(const fs::path& file) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

// The logger's main window, whichever process shows it (a shortcut gives
// no process), and that process's id.
DWORD WaitForLoggerProcess() {
  HWND window = nullptr;
  WaitUntil([&] { return (window = FindWindowW(L"RingdexForm", L"Yobelo")) != nullptr; });
  DWORD id = 0;
  if (window) GetWindowThreadProcessId(window, &id);
  return id;
}

// What Windows does at log-off, by the helper beside this program; true
// when the logger agreed and ended with exit code 0.
bool LogOff(DWORD logger) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, logger);
  if (!process) return false;
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  Process helper(fs::path(self).parent_path() / L"end_session_helper.exe", UsersFolder(),
                 std::to_wstring(logger));
  const bool agreed = helper.WaitForExit() == 1u;
  DWORD code = 1;
  const bool ended = WaitForSingleObject(process, 30000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process, &code) && code == 0;
  CloseHandle(process);
  return agreed && ended;
}

std::string NewestLine(const fs::path& history) {
  const std::vector<std::string> lines = FileLines(history);
  return lines.empty() ? std::string() : lines.front();
}

class InstalledPrograms : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

using FirstStart = InstalledPrograms;
using Installed = InstalledPrograms;
using Removed = InstalledPrograms;

// ---- With an older version installed, before anything of the user's ----

TEST_F(FirstStart, UsersFolderStartsWithTheAdministratorsSettingsAndAreaCodes) {
  ASSERT_FALSE(fs::exists(UsersFolder())) << "not the user's first start";
  const std::optional<fs::path> shortcut = FindShortcut(kStartMenu, L"Yobelo");
  ASSERT_TRUE(shortcut);
  ASSERT_TRUE(OpenShortcut(*shortcut));
  const DWORD logger = WaitForLoggerProcess();
  ASSERT_NE(logger, 0u) << "the logger showed no window";

  EXPECT_EQ(ReadBytes(UsersFolder() / L"ringdex.ini"), ReadBytes(ProgramFolder() / L"ringdex.ini"));
  EXPECT_EQ(ReadBytes(UsersFolder() / L"shigai.txt"), ReadBytes(ProgramFolder() / L"shigai.txt"));
  EXPECT_TRUE(LogOff(logger));
}

// ---- Installed: older, then upgraded to this version ----

TEST_F(Installed, ScreenHasTheDpiOfAnOfficeAt150Percent) {
  EXPECT_TRUE(testing_support::ScreenHasTheDpiAskedFor());
  EXPECT_EQ(testing_support::ScreenDpi(), 144u);
}

TEST_F(Installed, ProgramFolderRefusesTheUser) {
  // What makes the cases below the office's: the user may write nothing here.
  const fs::path probe = ProgramFolder() / L"probe.txt";
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    DeleteFileW(probe.c_str());
  }
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_NE(AdministratorsPort(), 0) << "no administrator's ringdex.ini";
}

struct ShortcutCase {
  const char* name;
  const ShortcutPlace* place;
  const wchar_t* title;
  const wchar_t* program;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class Shortcut : public InstalledPrograms, public ::testing::WithParamInterface<ShortcutCase> {};
using InstalledShortcut = Shortcut;

// Each starts its program in the program folder; there the logger takes the
// user's folder for its settings and data files.
TEST_P(InstalledShortcut, StartsItsProgramInTheProgramFolder) {
  const std::optional<fs::path> file = FindShortcut(*GetParam().place, GetParam().title);
  ASSERT_TRUE(file) << "no shortcut";
  const std::optional<LinkTarget> target = ReadShortcut(*file);
  ASSERT_TRUE(target);
  // As the shell spells them: any letter case, a separator at the end or not.
  const auto same = [](fs::path a, fs::path b) {
    for (fs::path* p : {&a, &b}) {
      *p = p->lexically_normal();
      if (!p->has_filename()) *p = p->parent_path();
    }
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
  };
  EXPECT_TRUE(same(target->program, ProgramFolder() / GetParam().program)) << target->program;
  EXPECT_TRUE(same(target->start_folder, ProgramFolder())) << target->start_folder;
}

INSTANTIATE_TEST_SUITE_P(
    Installed, InstalledShortcut,
    ::testing::Values(ShortcutCase{"LoggerInTheStartMenu", &kStartMenu, L"Yobelo", L"ringdex.exe"},
                      ShortcutCase{"EditorInTheStartMenu", &kStartMenu, L"Yobelo設定プログラム", L"ringcfg.exe"},
                      ShortcutCase{"LoggerAtLogOn", &kStartUp, L"Yobelo", L"ringdex.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

std::wstring ProductInfo(const wchar_t* product, const wchar_t* property) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (MsiGetProductInfoW(product, property, value, &size) != ERROR_SUCCESS) return {};
  return value;
}

TEST_F(Installed, ListOfInstalledProgramsHoldsOneYobeloWithVersionPublisherAndIcon) {
  std::vector<std::wstring> products;
  wchar_t product[39] = {};
  for (DWORD i = 0; MsiEnumRelatedProductsW(L"{" RINGDEX_UPGRADE_CODE L"}", 0, i, product) == ERROR_SUCCESS; ++i) {
    products.push_back(product);
  }
  ASSERT_EQ(products.size(), 1u) << "the upgrade left the older version";
  const wchar_t* code = products[0].c_str();
  EXPECT_EQ(ProductInfo(code, L"InstalledProductName"), L"Yobelo");
  EXPECT_EQ(ProductInfo(code, L"VersionString"), RINGDEX_PACKAGE_VERSION);
  EXPECT_EQ(ProductInfo(code, L"Publisher"), L"Yobelo");
  const std::wstring icon = ProductInfo(code, L"ProductIcon");
  EXPECT_TRUE(!icon.empty() && fs::is_regular_file(icon)) << icon;

  // Where the system's list of programs reads it, with the way to remove it.
  const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + products[0];
  wchar_t name[64] = {};
  DWORD size = sizeof name;
  EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"DisplayName", RRF_RT_REG_SZ, nullptr, name, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, L"Yobelo");
}

TEST_F(Installed, CallFromTheStartMenuIsRecordedInTheUsersFolderAndLogOffSavesIt) {
  const std::optional<fs::path> shortcut = FindShortcut(kStartMenu, L"Yobelo");
  ASSERT_TRUE(shortcut);
  const std::time_t started = std::time(nullptr);
  ASSERT_TRUE(OpenShortcut(*shortcut));
  const DWORD logger = WaitForLoggerProcess();
  ASSERT_NE(logger, 0u) << "the logger showed no window";
  const int port = AdministratorsPort();
  ASSERT_TRUE(WaitUntil([&] { return UdpPortBound(port); })) << "not on the administrator's port";

  // The area codes the user's folder took from the program folder name it.
  SendDatagram(port, "<30>Detect call at bri1 from 0612345678");
  const fs::path history = UsersFolder() / L"history.txt";
  EXPECT_TRUE(WaitUntil([&] {
    return IsStampedLine(NewestLine(history), started, std::time(nullptr), Sjis("06-1234-5678 >北町 中央局"));
  })) << NewestLine(history);

  ASSERT_TRUE(LogOff(logger));
  EXPECT_TRUE(NewestLine(history).ends_with(Sjis("----終了----"))) << NewestLine(history);
  EXPECT_NE(ReadBytes(UsersFolder() / L"ringdex.ini").find("[POS]\r\n"), std::string::npos);
}

// Explorer starts a program in its own folder: here one the user may not
// write. The logger then keeps its data files with its settings, in the
// user's folder, and ends when asked.
TEST_F(Installed, CallAfterADoubleClickInTheProgramFolderIsRecordedInTheUsersFolder) {
  WriteBytes(UsersFolder() / L"teldic.txt", Sjis("09012345678,山田商店\r\n"));
  const std::time_t started = std::time(nullptr);
  Process logger(ProgramFolder() / L"ringdex.exe", ProgramFolder());
  HWND window = WaitForWindow(logger.Id(), L"RingdexForm", L"Yobelo");
  ASSERT_NE(window, nullptr);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int port = AdministratorsPort();
  ASSERT_TRUE(WaitUntil([&] { return UdpPortBound(port); }));

  SendDatagram(port, "<30>Detect call at bri1 from 09012345678");
  const fs::path history = UsersFolder() / L"history.txt";
  EXPECT_TRUE(WaitUntil([&] {
    return IsStampedLine(NewestLine(history), started, std::time(nullptr), Sjis("山田商店 090-1234-5678"));
  })) << NewestLine(history);

  EXPECT_TRUE(LogOff(logger.Id()));
  EXPECT_TRUE(NewestLine(history).ends_with(Sjis("----終了----"))) << NewestLine(history);
  EXPECT_FALSE(fs::exists(ProgramFolder() / L"history.txt"));
  // At the office's scaling the window is its saved size times the dpi.
  const UINT dpi = testing_support::ScreenDpi();
  const fs::path settings = UsersFolder() / L"ringdex.ini";
  EXPECT_EQ(frame.right - frame.left, testing_support::Scaled(IniNumber(settings, "POS", "W"), dpi));
  EXPECT_EQ(frame.bottom - frame.top, testing_support::Scaled(IniNumber(settings, "POS", "H"), dpi));
}

// ---- After the silent removal ----

TEST_F(Removed, ProgramsShortcutsAndEntryAreGoneAndTheUsersFolderStays) {
  for (const fs::path& program : {ProgramFolder() / L"ringdex.exe", ProgramFolder() / L"ringcfg.exe"}) {
    EXPECT_FALSE(fs::exists(program)) << program;
  }
  EXPECT_FALSE(FindShortcut(kStartMenu, L"Yobelo"));
  EXPECT_FALSE(FindShortcut(kStartMenu, L"Yobelo設定プログラム"));
  EXPECT_FALSE(FindShortcut(kStartUp, L"Yobelo"));
  wchar_t product[39] = {};
  EXPECT_NE(MsiEnumRelatedProductsW(L"{" RINGDEX_UPGRADE_CODE L"}", 0, 0, product), ERROR_SUCCESS);

  for (const wchar_t* name : {L"ringdex.ini", L"history.txt", L"teldic.txt", L"shigai.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(UsersFolder() / name)) << fs::path(name);
  }
  EXPECT_TRUE(NewestLine(UsersFolder() / L"history.txt").ends_with(Sjis("----終了----")));
}

}  // namespace
