// The program folder: the executable's own folder wherever the user may
// write the settings there, else a folder of the user's own under the XDG
// data folder, created on first use.

#include "common/ini_file.h"
#include "common/settings_folder.h"
#include "platform/program_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program folder as an installation, a build tree or an administrator
// leaves it; `own_folder` tells whether the executable's folder is the answer.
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
