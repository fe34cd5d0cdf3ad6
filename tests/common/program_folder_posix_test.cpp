// The program folder: the executable's own folder wherever the user may
// write the settings there, else a folder of the user's own under the XDG
// data folder, created on first use.

#include "common/ini_file.h"
#include "common/settings_folder.h"
#include "platform/program_folder.h"
#include "support/scoped_env_posix.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::ScopedEnv;

// A program folder as an installation, a build tree or an administrator
// leaves it; `own_folder` says whether the executable's folder is the answer.
struct FolderCase {
  const char* name;
  std::function<void(const fs::path& program)> prepare;
  bool own_folder;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolder, IsTheExecutablesFolderOnlyWhereTheSettingsCanBeWritten) {
  TempDir root;
  const fs::path program = root / "program";
  const fs::path data_home = root / "data";
  fs::create_directory(program);
  ScopedEnv xdg("XDG_DATA_HOME", data_home.string());
  GetParam().prepare(program);

  const fs::path chosen = settings::ProgramDir(program);

  if (GetParam().own_folder) {
    EXPECT_EQ(chosen, program);
    EXPECT_FALSE(fs::exists(data_home / "yobelo"));
  } else {
    EXPECT_EQ(chosen, data_home / "yobelo");
    EXPECT_TRUE(fs::is_directory(chosen));
    // The chosen folder takes the settings both programs write.
    settings::IniFile ini(chosen / settings::kSettingsFileName);
    ini.WriteInteger("SYSTEM", "SERVERPORT", 5514);
    EXPECT_EQ(ini.ReadInteger("SYSTEM", "SERVERPORT", 0), 5514);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProgramFolder,
    testing::Values(
        FolderCase{"WritableFolder", [](const fs::path&) {}, true},
        FolderCase{"ReadOnlyFolderWithAWritableSettingsFile",
                   [](const fs::path& p) {
                     testing_support::WriteBytes(p / "ringdex.ini", "[SYSTEM]\r\n");
                     testing_support::MakeFolderReadOnly(p);
                   },
                   true},
        FolderCase{"ReadOnlyFolderWithoutSettingsFile",
                   [](const fs::path& p) { testing_support::MakeFolderReadOnly(p); }, false},
        FolderCase{"ReadOnlyFolderAndSettingsFile",
                   [](const fs::path& p) {
                     testing_support::WriteBytes(p / "ringdex.ini", "[SYSTEM]\r\n");
                     testing_support::MakeFileReadOnly(p / "ringdex.ini");
                     testing_support::MakeFolderReadOnly(p);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the user's own folder lies, by the XDG rules: $XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share; missing folders are created.
struct UserFolderCase {
  const char* name;
  std::optional<std::string> xdg_data_home;  // "<root>" stands for the test's folder
  std::string expected;                      // below the test's folder
};

void PrintTo(const UserFolderCase& c, std::ostream* os) { *os << c.name; }

class UserFolder : public testing::TestWithParam<UserFolderCase> {};

TEST_P(UserFolder, FollowsXdgDataHome) {
  TempDir root;
  const fs::path program = root / "program";
  fs::create_directory(program);
  testing_support::MakeFolderReadOnly(program);
  ScopedEnv home("HOME", (root / "home").string());
  std::optional<std::string> xdg = GetParam().xdg_data_home;
  if (xdg && xdg->starts_with("<root>")) xdg = root.path().string() + xdg->substr(6);
  ScopedEnv data("XDG_DATA_HOME", xdg);

  const fs::path chosen = settings::ProgramDir(program);

  EXPECT_EQ(chosen, root / GetParam().expected);
  EXPECT_TRUE(fs::is_directory(chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UserFolder,
    testing::Values(UserFolderCase{"Set", "<root>/data", "data/yobelo"},
                    UserFolderCase{"Unset", std::nullopt, "home/.local/share/yobelo"},
                    UserFolderCase{"Empty", "", "home/.local/share/yobelo"},
                    UserFolderCase{"Relative", "data", "home/.local/share/yobelo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a usable HOME the user's folder comes from the password file, as
// for a program started by a service that passes no environment.
struct NoHomeCase {
  const char* name;
  std::optional<std::string> home;
};

void PrintTo(const NoHomeCase& c, std::ostream* os) { *os << c.name; }

class UserFolderWithoutHome : public testing::TestWithParam<NoHomeCase> {};

TEST_P(UserFolderWithoutHome, IsUnderTheHomeOfThePasswordFile) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr) << "this user has no entry in the password file";
  ScopedEnv home("HOME", GetParam().home);
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(program_folder::PerUserDir(), fs::path(entry->pw_dir) / ".local" / "share" / "yobelo");
}

INSTANTIATE_TEST_SUITE_P(Settings, UserFolderWithoutHome,
                         testing::Values(NoHomeCase{"Unset", std::nullopt}, NoHomeCase{"Empty", ""},
                                         NoHomeCase{"Relative", "home"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Becomes, in a user namespace of its own, a user that the password file
// does not know. False where the system allows no such namespace.
bool BecomeAUserWithoutAnEntry() {
  const uid_t outer = ::getuid();
  if (::unshare(CLONE_NEWUSER) != 0) return false;
  for (uid_t inner = 54321; inner < 54400; ++inner) {
    if (::getpwuid(inner) != nullptr) continue;
    const std::string map = std::to_string(inner) + " " + std::to_string(outer) + " 1";
    const int fd = ::open("/proc/self/uid_map", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, map.data(), map.size()) == static_cast<ssize_t>(map.size());
    ::close(fd);
    return written && ::getuid() == inner;
  }
  return false;
}

// With neither HOME nor an entry in the password file there is no folder of
// the user's own: the executable's folder is the answer, though it is read-only,
// so that a later write names the place it was meant for.
TEST(UserFolderWithoutHome, AndWithoutAPasswordEntryLeavesTheExecutablesFolder) {
  TempDir root;
  const fs::path program = root / "program";
  fs::create_directory(program);
  testing_support::MakeFolderReadOnly(program);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!BecomeAUserWithoutAnEntry()) ::_exit(77);
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    int failures = 0;
    failures += program_folder::PerUserDir().empty() ? 0 : 1;
    failures += settings::ProgramDir(program) == program ? 0 : 2;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user namespace here to be a user without an entry";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a user folder was made up; 2: another folder was chosen";
}

// An installed copy: the programs in <prefix>/libexec/yobelo, which the user
// may not write, and the area codes in <prefix>/share/yobelo. The user's own
// folder starts with them; the settings come from /etc/yobelo, which this
// test leaves to the installation test.
TEST(UserFolder, StartsWithTheAreaCodesOfTheInstallation) {
  TempDir root;
  const fs::path programs = root / "usr" / "libexec" / "yobelo";
  fs::create_directories(programs);
  fs::create_directories(root / "usr" / "share" / "yobelo");
  const std::string area_codes = testing_support::Sjis("中央,06,061234,北町\r\n");
  testing_support::WriteBytes(root / "usr" / "share" / "yobelo" / "shigai.txt", area_codes);
  testing_support::MakeFolderReadOnly(programs);
  ScopedEnv data("XDG_DATA_HOME", (root / "data").string());

  const fs::path chosen = settings::ProgramDir(programs);

  ASSERT_EQ(chosen, root / "data" / "yobelo");
  EXPECT_EQ(testing_support::ReadBytes(chosen / "shigai.txt"), area_codes);
  EXPECT_EQ(program_folder::AdministratorFiles(programs).front(), fs::path("/etc/yobelo/ringdex.ini"));
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The user's folder holds the call records: under the usual file mode mask
// (022) the folder and every folder made on the way to it are the user's
// alone, and so are the files it starts with. A folder that was there keeps
// its mode.
TEST(UserFolder, AndItsFirstFilesAreTheUsersAlone) {
  TempDir root;
  const fs::path programs = root / "usr" / "libexec" / "yobelo";
  fs::create_directories(programs);
  fs::create_directories(root / "usr" / "share" / "yobelo");
  testing_support::WriteBytes(root / "usr" / "share" / "yobelo" / "shigai.txt", "x,03,0312,y\r\n");
  ::chmod((root / "usr" / "share" / "yobelo" / "shigai.txt").c_str(), 0644);
  testing_support::MakeFolderReadOnly(programs);
  const fs::path home = root / "home";
  fs::create_directory(home);
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  ScopedEnv home_env("HOME", home.string());
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  const mode_t mask = ::umask(022);

  const fs::path chosen = settings::ProgramDir(programs);
  settings::IniFile(chosen / settings::kSettingsFileName).WriteInteger("SYSTEM", "SERVERPORT", 5514);
  ::umask(mask);

  ASSERT_EQ(chosen, home / ".local" / "share" / "yobelo");
  EXPECT_EQ(ModeOf(home), 0755u) << "a folder that was there keeps its mode";
  for (const fs::path& folder : {home / ".local", home / ".local" / "share", chosen}) {
    EXPECT_EQ(ModeOf(folder), 0700u) << std::oct << folder << ": 0" << ModeOf(folder);
  }
  for (const char* file : {"shigai.txt", "ringdex.ini"}) {
    EXPECT_EQ(ModeOf(chosen / file), 0600u) << std::oct << file << ": 0" << ModeOf(chosen / file);
  }
}

// A user's folder that refuses new files (a full disk, a read-only home)
// starts without the copies, and the program without an error.
TEST(UserFolder, ThatRefusesTheCopiesIsLeftAsItIs) {
  TempDir root;
  testing_support::WriteBytes(root / "ringdex.ini", "[SYSTEM]\r\nSERVERPORT=5514\r\n");
  const fs::path user = root / "user";
  fs::create_directory(user);
  testing_support::MakeFolderReadOnly(user);

  settings::SeedFolder(user, {root / "ringdex.ini"});

  testing_support::MakeFolderWritable(user);
  EXPECT_TRUE(fs::is_empty(user));
}

}  // namespace
