// A user's own program folder starts with the administrator's files, never
// replacing the user's; and a logger started in an installed program's own
// folder keeps its data files in the user's folder instead.

#include "common/settings_folder.h"
#include "platform/error_reason.h"
#include "platform/file_entry.h"
#include "platform/write_permission.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The administrator's two files, as an installation lays them out.
const std::string kAdminSettings = Sjis("[SYSTEM]\r\nSERVERPORT=5514\r\n[DIC]\r\nDIR=\\\\server\\電話帳\r\n");
const std::string kAdminAreaCodes = Sjis("中央,06,061234,北町\r\n");
const std::string kUsersOwnSettings = "[SYSTEM]\r\nSERVERPORT=514\r\n";

struct SeedCase {
  const char* name;
  // Prepares the administrator's folder and the user's folder.
  std::function<void(const fs::path& admin, const fs::path& user)> prepare;
  // What the user's folder holds afterwards, name by name; nothing else.
  std::map<std::string, std::string> expected;
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class Seeding : public testing::TestWithParam<SeedCase> {};

TEST_P(Seeding, CopiesWhatTheUserLacksByteForByteAndLeavesNothingElse) {
  TempDir root;
  const fs::path admin = root / "admin";
  const fs::path user = root / "user";
  fs::create_directories(admin);
  fs::create_directories(user);
  GetParam().prepare(admin, user);

  settings::SeedFolder(user, {admin / "ringdex.ini", admin / "shigai.txt"});

  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(user)) {
    found[entry.path().filename().string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
  }
  EXPECT_EQ(found, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Seeding,
    testing::Values(
        SeedCase{"NewUserGetsBothFiles",
                 [](const fs::path& admin, const fs::path&) {
                   WriteBytes(admin / "ringdex.ini", kAdminSettings);
                   WriteBytes(admin / "shigai.txt", kAdminAreaCodes);
                 },
                 {{"ringdex.ini", kAdminSettings}, {"shigai.txt", kAdminAreaCodes}}},
        SeedCase{"UsersOwnSettingsAreKept",
                 [](const fs::path& admin, const fs::path& user) {
                   WriteBytes(admin / "ringdex.ini", kAdminSettings);
                   WriteBytes(admin / "shigai.txt", kAdminAreaCodes);
                   WriteBytes(user / "ringdex.ini", kUsersOwnSettings);
                 },
                 {{"ringdex.ini", kUsersOwnSettings}, {"shigai.txt", kAdminAreaCodes}}},
        SeedCase{"UsersEmptyFileIsKept",
                 [](const fs::path& admin, const fs::path& user) {
                   WriteBytes(admin / "shigai.txt", kAdminAreaCodes);
                   WriteBytes(user / "shigai.txt", "");
                 },
                 {{"shigai.txt", ""}}},
        SeedCase{"MissingAdministratorsFileIsPassedOver",
                 [](const fs::path& admin, const fs::path&) {
                   WriteBytes(admin / "shigai.txt", kAdminAreaCodes);
                 },
                 {{"shigai.txt", kAdminAreaCodes}}},
        SeedCase{"NoAdministratorsFilesLeaveTheFolderEmpty", [](const fs::path&, const fs::path&) {}, {}},
        SeedCase{"FolderUnderTheNameIsNoFileToCopy",
                 [](const fs::path& admin, const fs::path&) {
                   fs::create_directory(admin / "ringdex.ini");
                   WriteBytes(admin / "shigai.txt", kAdminAreaCodes);
                 },
                 {{"shigai.txt", kAdminAreaCodes}}},
        SeedCase{"FolderOfTheUserUnderTheNameStays",
                 [](const fs::path& admin, const fs::path& user) {
                   WriteBytes(admin / "ringdex.ini", kAdminSettings);
                   fs::create_directory(user / "ringdex.ini");
                 },
                 {{"ringdex.ini", "<folder>"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An administrator's file is often read-only; the user's copy is the user's
// to write (ringcfg saves it, the logger writes its bounds at its end).
TEST(Seeding, CopyOfAReadOnlyFileIsWritable) {
  TempDir root;
  WriteBytes(root / "ringdex.ini", kAdminSettings);
  fs::permissions(root / "ringdex.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(write_permission::ExistingFileRefusesWrites(root / "ringdex.ini"));
  const fs::path user = root / "user";
  fs::create_directory(user);

  settings::SeedFolder(user, {root / "ringdex.ini"});

  EXPECT_EQ(ReadBytes(user / "ringdex.ini"), kAdminSettings);
  EXPECT_FALSE(write_permission::ExistingFileRefusesWrites(user / "ringdex.ini"));
  fs::permissions(root / "ringdex.ini", fs::perms::owner_write, fs::perm_options::add);
}

TEST(Seeding, SecondStartChangesNothingTheUserWrote) {
  TempDir root;
  WriteBytes(root / "ringdex.ini", kAdminSettings);
  const fs::path user = root / "user";
  fs::create_directory(user);
  settings::SeedFolder(user, {root / "ringdex.ini"});
  WriteBytes(user / "ringdex.ini", kUsersOwnSettings);  // ringcfg saved

  settings::SeedFolder(user, {root / "ringdex.ini"});

  EXPECT_EQ(ReadBytes(user / "ringdex.ini"), kUsersOwnSettings);
}

// Where the data files go, by where the logger was started. "exe" is the
// executable's folder, "user" the user's own, "home" the home folder a
// session manager restores a session in, "elsewhere" any other folder.
struct DataCase {
  const char* name;
  const char* current;      // the folder the logger was started in
  const char* program_dir;  // the program folder the rule chose
  const char* expected;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class DataFolder : public testing::TestWithParam<DataCase> {};

TEST_P(DataFolder, IsTheUsersFolderOfAnInstalledProgramAndTheCurrentFolderOfAnyOther) {
  TempDir root;
  for (const char* name : {"exe", "user", "home", "elsewhere"}) fs::create_directory(root / name);
  const std::string current = GetParam().current;
  // The current folder as the system may spell it: with a separator at its end.
  const fs::path current_path = current == "exe/" ? root / "exe" / "" : root / current;

  const fs::path chosen = settings::DataDir(current_path, root / "exe", root / GetParam().program_dir);

  const std::string expected = GetParam().expected;
  EXPECT_EQ(chosen, expected == "current" ? current_path : root / expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DataFolder,
    testing::Values(
        // An installed program started by a double click in its own folder.
        DataCase{"StartedInTheInstalledProgramsFolder", "exe", "user", "user"},
        DataCase{"StartedInTheProgramsFolderSpelledWithASeparator", "exe/", "user", "user"},
        // A shortcut, the launcher or a shell in the user's folder.
        DataCase{"StartedInTheUsersFolder", "user", "user", "current"},
        // A session restored in the home folder, a shell or a launcher anywhere.
        DataCase{"StartedInTheHomeFolder", "home", "user", "user"},
        DataCase{"StartedElsewhere", "elsewhere", "user", "user"},
        // An unpacked folder the user may write: all stays where it was started.
        DataCase{"StartedInAWritableProgramFolder", "exe", "exe", "current"},
        DataCase{"WritableProgramFolderStartedElsewhere", "elsewhere", "exe", "current"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two names of one folder, or of two.
struct EntryCase {
  const char* name;
  const char* first;
  const char* second;
  bool same;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Entries : public testing::TestWithParam<EntryCase> {};

TEST_P(Entries, AreTheSameOnlyWhereBothNamesLeadToOneExistingEntry) {
  TempDir root;
  fs::create_directories(root / "a" / "inner");
  fs::create_directory(root / "b");
  WriteBytes(root / "a" / "file.txt", "x");
  EXPECT_EQ(file_entry::SameEntry(root / GetParam().first, root / GetParam().second), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Entries,
    testing::Values(EntryCase{"OneFolder", "a", "a", true},
                    EntryCase{"WithASeparatorAtTheEnd", "a", "a/", true},
                    EntryCase{"ThroughItsInnerFolder", "a", "a/inner/..", true},
                    EntryCase{"OneFile", "a/file.txt", "a/inner/../file.txt", true},
                    EntryCase{"TwoFolders", "a", "b", false},
                    EntryCase{"FolderAndItsFile", "a", "a/file.txt", false},
                    EntryCase{"MissingOnBothSides", "missing", "missing", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, OfAnInstalledProgramIsEnteredAtStartWhereverItWasStarted) {
  const fs::path executable_dir = SETTINGS_TESTS_BINARY_DIR;
  TempDir user;
  {
    testing_support::CurrentDirGuard in_the_programs_folder(executable_dir);
    settings::EnterDataDir(user.path());
    EXPECT_TRUE(file_entry::SameEntry(fs::current_path(), user.path())) << fs::current_path();
  }
  TempDir elsewhere;
  {
    testing_support::CurrentDirGuard started_elsewhere(elsewhere.path());
    settings::EnterDataDir(user.path());
    EXPECT_TRUE(file_entry::SameEntry(fs::current_path(), user.path())) << fs::current_path();
  }
  // Not installed: the program folder is the executable's, and the current
  // folder stays.
  testing_support::CurrentDirGuard started_elsewhere(elsewhere.path());
  settings::EnterDataDir(executable_dir);
  EXPECT_TRUE(file_entry::SameEntry(fs::current_path(), elsewhere.path())) << fs::current_path();
}

// A data folder that cannot be entered is named with why, and the current
// folder stays.
TEST(DataFolder, ThatCannotBeEnteredIsNamedWithWhy) {
  const fs::path executable_dir = SETTINGS_TESTS_BINARY_DIR;
  TempDir root;
  WriteBytes(root / "file", "not a folder");
  const fs::path user = root / "file" / "yobelo";
  testing_support::CurrentDirGuard in_the_programs_folder(executable_dir);

  const settings::FolderProblem problem = settings::EnterDataDir(user);

  ASSERT_TRUE(problem);
  EXPECT_EQ(problem.folder, user);
  EXPECT_EQ(error_reason::KindOf(problem.reason), error_reason::Kind::kFolderMissing) << problem.reason.message();
  EXPECT_TRUE(file_entry::SameEntry(fs::current_path(), executable_dir)) << fs::current_path();
}

// The program folder each program starts with: made where it is missing;
// where it cannot be, it is named with why.
struct RequiredFolderCase {
  const char* name;
  std::function<fs::path(const fs::path& root)> place;
  bool usable;
};

void PrintTo(const RequiredFolderCase& c, std::ostream* os) { *os << c.name; }

class RequiredFolder : public testing::TestWithParam<RequiredFolderCase> {};

TEST_P(RequiredFolder, IsMadeWhereMissingAndOtherwiseNamedWithWhy) {
  TempDir root;
  const fs::path folder = GetParam().place(root.path());

  const settings::FolderProblem problem = settings::RequireFolder(folder);

  if (GetParam().usable) {
    EXPECT_FALSE(problem) << problem.reason.message();
    EXPECT_TRUE(fs::is_directory(folder));
    return;
  }
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem.folder, folder);
  EXPECT_EQ(error_reason::KindOf(problem.reason), error_reason::Kind::kFolderMissing) << problem.reason.message();
}

INSTANTIATE_TEST_SUITE_P(
    Places, RequiredFolder,
    testing::Values(RequiredFolderCase{"Existing", [](const fs::path& root) { return root; }, true},
                    RequiredFolderCase{"MissingWithItsParent",
                                       [](const fs::path& root) { return root / "data" / "yobelo"; }, true},
                    RequiredFolderCase{"BelowAFile",
                                       [](const fs::path& root) {
                                         WriteBytes(root / "data", "a file");
                                         return root / "data" / "yobelo";
                                       },
                                       false},
                    RequiredFolderCase{"AFileOfItsName",
                                       [](const fs::path& root) {
                                         WriteBytes(root / "yobelo", "a file");
                                         return root / "yobelo";
                                       },
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
