// The built ringdex's one-instance guard, as users' desktops start it: a
// second start on the same folder is refused whatever XDG_RUNTIME_DIR says
// (unset, relative, a missing folder, another folder than the first start's);
// nothing planted where the lock was once looked for or where it lies now
// lets a second one in or keeps the first out; a killed logger keeps nobody
// out; and a folder where the guard cannot be had is reported, and the logger
// does not run there.

#include "ringdex_process.h"

#include "ringdex/texts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>

using e2e::RingdexFolders;
using e2e::WaitUntil;
namespace fs = std::filesystem;

namespace {

constexpr char kSecondInstance[] = "２つ起動するのは勘弁してください mOm";

// The session's environment, offscreen, with XDG_RUNTIME_DIR as given (none: unset).
QProcessEnvironment WithRuntimeFolder(const std::optional<std::string>& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.remove("XDG_RUNTIME_DIR");
  if (runtime) environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(*runtime));
  return environment;
}

// Starts the logger and waits until it listens on its port; fails the test
// (the process ended, or did not listen) otherwise.
std::unique_ptr<e2e::OwnedProcess> StartListening(const RingdexFolders& folders, const QProcessEnvironment& environment) {
  auto process = folders.StartInEnvironment(environment);
  const bool listening = WaitUntil([&] {
    return e2e::UdpPortBound(folders.Port()) || process->state() != QProcess::Running;
  }) && process->state() == QProcess::Running;
  EXPECT_TRUE(listening) << "the first logger did not start: " << process->readAllStandardError().toStdString();
  return listening ? std::move(process) : nullptr;
}

// A second start beside `first`: refused with the second instance's code
// and words, the first and its files left as they were.
void ExpectSecondStartRefused(const RingdexFolders& folders, QProcess& first, const QProcessEnvironment& environment) {
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));
  const std::string history_before = testing_support::ReadBytes(folders.History());

  auto second = folders.StartInEnvironment(environment);
  ASSERT_TRUE(second->waitForFinished());
  EXPECT_EQ(second->exitCode(), 255);
  EXPECT_NE(second->readAllStandardError().toStdString().find(kSecondInstance), std::string::npos);
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(testing_support::ReadBytes(folders.History()), history_before);
}

void End(QProcess& process) {
  process.terminate();
  EXPECT_TRUE(process.waitForFinished());
}

// ---- Whatever XDG_RUNTIME_DIR says ----

enum class Runtime { Private, OtherPrivate, Unset, Relative, Missing };

struct EnvironmentCase {
  const char* name;
  Runtime first;
  Runtime second;
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class WhateverTheEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
 protected:
  std::optional<std::string> Value(Runtime runtime) const {
    switch (runtime) {
      case Runtime::Private: return folders_.RuntimeFolder().string();
      case Runtime::OtherPrivate: return other_runtime_.path().string();
      case Runtime::Unset: return std::nullopt;
      case Runtime::Relative: return "run";
      case Runtime::Missing: return (folders_.RuntimeFolder() / "missing").string();
    }
    return std::nullopt;
  }

  RingdexFolders folders_;
  testing_support::TempDir other_runtime_;
};

TEST_P(WhateverTheEnvironment, SecondStartOnTheSameFolderIsRefused) {
  auto first = StartListening(folders_, WithRuntimeFolder(Value(GetParam().first)));
  ASSERT_TRUE(first);
  ExpectSecondStartRefused(folders_, *first, WithRuntimeFolder(Value(GetParam().second)));
  End(*first);
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders, WhateverTheEnvironment,
    ::testing::Values(EnvironmentCase{"Unset", Runtime::Unset, Runtime::Unset},
                      EnvironmentCase{"Relative", Runtime::Relative, Runtime::Relative},
                      EnvironmentCase{"MissingFolder", Runtime::Missing, Runtime::Missing},
                      EnvironmentCase{"ChangedBetweenStarts", Runtime::Private, Runtime::OtherPrivate},
                      EnvironmentCase{"UnsetAtTheSecondStart", Runtime::Private, Runtime::Unset}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Planted ----

enum class Place { RuntimeFolder, DataFolder };
enum class Kind { Folder, LinkToAFile, OtherUsersFile };

struct PlantedCase {
  const char* name;
  Place place;
  Kind kind;
  friend void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }
};

class Planted : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(Planted, NeitherLetsASecondOneInNorKeepsTheFirstOut) {
  if (GetParam().kind == Kind::OtherUsersFile && ::geteuid() != 0) {
    GTEST_SKIP() << "only root can make a file another user's";
  }
  const RingdexFolders folders;
  const testing_support::TempDir elsewhere;
  const fs::path target = elsewhere / "a-file";
  testing_support::WriteBytes(target, "the user's");
  const fs::path at = GetParam().place == Place::RuntimeFolder ? folders.RuntimeFolder() / "yobelo_mivorak.lock"
                                                               : folders.Work() / ".yobelo_mivorak.lock";
  switch (GetParam().kind) {
    case Kind::Folder:
      fs::create_directory(at);
      testing_support::WriteBytes(at / "kept", "");
      break;
    case Kind::LinkToAFile:
      fs::create_symlink(target, at);
      break;
    case Kind::OtherUsersFile:
      testing_support::WriteBytes(at, "");
      ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
      fs::permissions(at, fs::perms(0644));
      break;
  }
  const QProcessEnvironment environment = WithRuntimeFolder(folders.RuntimeFolder().string());

  auto first = StartListening(folders, environment);
  ASSERT_TRUE(first);
  ExpectSecondStartRefused(folders, *first, environment);
  End(*first);
  EXPECT_EQ(testing_support::ReadBytes(target), "the user's");
}

INSTANTIATE_TEST_SUITE_P(
    Places, Planted,
    ::testing::Values(PlantedCase{"FolderInTheRuntimeFolder", Place::RuntimeFolder, Kind::Folder},
                      PlantedCase{"LinkInTheRuntimeFolder", Place::RuntimeFolder, Kind::LinkToAFile},
                      PlantedCase{"AnotherUsersFileInTheRuntimeFolder", Place::RuntimeFolder, Kind::OtherUsersFile},
                      PlantedCase{"FolderAtTheLockFile", Place::DataFolder, Kind::Folder},
                      PlantedCase{"LinkAtTheLockFile", Place::DataFolder, Kind::LinkToAFile},
                      PlantedCase{"AnotherUsersFileAtTheLockFile", Place::DataFolder, Kind::OtherUsersFile}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- After a kill, and where it cannot be had ----

TEST(OneInstance, KilledLoggerKeepsNobodyOut) {
  const RingdexFolders folders;
  auto first = folders.StartListening();
  ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
  ASSERT_TRUE(first->waitForFinished());
  ASSERT_TRUE(fs::exists(folders.Work() / ".yobelo_mivorak.lock")) << "no lock file was left to test with";

  auto next = folders.StartListening();
  EXPECT_EQ(next->state(), QProcess::Running);
  End(*next);
}

TEST(OneInstance, FolderWhereTheGuardCannotBeHadIsReportedAndTheLoggerDoesNotRun) {
  const RingdexFolders folders;
  testing_support::MakeFolderReadOnly(folders.Work());

  auto process = folders.Start();
  ASSERT_TRUE(process->waitForFinished());
  testing_support::MakeFolderWritable(folders.Work());

  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 1);
  const std::string reported = process->readAllStandardError().toStdString();
  EXPECT_NE(reported.find("二重起動を防ぐためのファイルを使えないため、起動できません: " +
                      (folders.Work() / ".yobelo_mivorak.lock").string() + " ("),
            std::string::npos)
      << reported;
  EXPECT_FALSE(fs::exists(folders.History()));
}

}  // namespace
