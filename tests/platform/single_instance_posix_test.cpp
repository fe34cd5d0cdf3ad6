// The single-instance guard on Linux: an exclusive lock on a private file in
// the folder it keeps to one logger, whatever XDG_RUNTIME_DIR says; refused
// to a second process while the first one lives, free again when the first
// one is killed; nothing planted at the places the lock was once looked for
// or at its own place lets a second one in or keeps the first one out; a
// folder where the lock cannot be had is reported, never skipped.

#include "platform/single_instance.h"

#include "support/scoped_env_posix.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteBytes;

// What a guard came to: 'y' held, 'n' held by another, 'u' not to be had.
char Outcome(const SingleInstanceGuard& guard) {
  if (guard.AlreadyExists()) return 'n';
  return guard.Unavailable() ? 'u' : 'y';
}

// A child process that takes the guard and keeps it until it is killed.
class Holder {
 public:
  Holder(const std::string& name, const fs::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      SingleInstanceGuard guard(name, folder);
      const char answer = Outcome(guard);
      if (::write(fds[1], &answer, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    if (pid_ <= 0 || ::read(fds[0], &answer_, 1) != 1) answer_ = '?';
    ::close(fds[0]);
  }
  ~Holder() { Kill(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // What the child's guard came to.
  char Answer() const { return answer_; }

  // No orderly end: the system alone has to release the guard.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  char answer_ = '?';
};

// Another user's process that holds a lock on a file of theirs, as one
// would who planted it to keep the logger out.
class ForeignLock {
 public:
  explicit ForeignLock(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      char answer = 'n';
      if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) answer = 'y';
      }
      if (::write(fds[1], &answer, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char answer = 0;
    holds_ = pid_ > 0 && ::read(fds[0], &answer, 1) == 1 && answer == 'y';
    ::close(fds[0]);
  }
  ~ForeignLock() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

  bool Holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

std::string UniqueName() {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test) {
    if (c == '/') c = '_';  // parameterised tests have slashes in their names
  }
  return "ringdex-test-guard-" + std::to_string(::getpid()) + "-" + test;
}

// The folder the guard keeps, the user's runtime folder as the environment
// may name it, and the places the lock was looked for before: the runtime
// folder and /tmp (cleared again after the test).
class GuardTest : public ::testing::Test {
 protected:
  ~GuardTest() override {
    std::error_code ec;
    fs::remove_all(OldTmpPlace(), ec);
  }

  fs::path LockFile() const { return folder_ / ("." + name_ + ".lock"); }
  fs::path OldRuntimePlace() const { return runtime_ / (name_ + ".lock"); }
  fs::path OldTmpPlace() const { return "/tmp/" + name_ + "-" + std::to_string(::getuid()) + ".lock"; }

  TempDir folder_;
  TempDir runtime_;
  TempDir other_;  // outside both: where planted links point
  std::string name_ = UniqueName();
};

// ---- Whatever the environment says ----

enum class Runtime { Private, OtherPrivate, Unset, Relative, Missing };

struct EnvironmentCase {
  const char* name;
  Runtime first;   // XDG_RUNTIME_DIR at the first start
  Runtime second;  // ... and at the second
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class WhateverTheEnvironment : public GuardTest, public ::testing::WithParamInterface<EnvironmentCase> {
 protected:
  std::optional<std::string> Value(Runtime runtime) const {
    switch (runtime) {
      case Runtime::Private: return runtime_.path().string();
      case Runtime::OtherPrivate: return other_.path().string();
      case Runtime::Unset: return std::nullopt;
      case Runtime::Relative: return "run";
      case Runtime::Missing: return (runtime_ / "missing").string();
    }
    return std::nullopt;
  }
};

TEST_P(WhateverTheEnvironment, IsRefusedWhileAnotherProcessHoldsItAndFreeAfterThatProcessIsKilled) {
  {
    const ScopedEnv environment("XDG_RUNTIME_DIR", Value(GetParam().first));
    SingleInstanceGuard first(name_, folder_.path());
    EXPECT_EQ(Outcome(first), 'y') << first.Problem();
  }
  std::optional<Holder> holder;
  {
    const ScopedEnv environment("XDG_RUNTIME_DIR", Value(GetParam().first));
    holder.emplace(name_, folder_.path());
  }
  ASSERT_EQ(holder->Answer(), 'y');

  const ScopedEnv environment("XDG_RUNTIME_DIR", Value(GetParam().second));
  EXPECT_EQ(Outcome(SingleInstanceGuard(name_, folder_.path())), 'n');
  holder->Kill();
  // The lock file stays behind; the system dropped the lock with the process.
  EXPECT_TRUE(fs::exists(LockFile()));
  EXPECT_EQ(Outcome(SingleInstanceGuard(name_, folder_.path())), 'y');
  // Nothing at the places of old.
  EXPECT_FALSE(fs::exists(fs::symlink_status(OldRuntimePlace())));
  EXPECT_FALSE(fs::exists(fs::symlink_status(OldTmpPlace())));
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders, WhateverTheEnvironment,
    ::testing::Values(EnvironmentCase{"InARuntimeFolder", Runtime::Private, Runtime::Private},
                      EnvironmentCase{"WithoutARuntimeFolder", Runtime::Unset, Runtime::Unset},
                      EnvironmentCase{"WithARelativeRuntimeFolder", Runtime::Relative, Runtime::Relative},
                      EnvironmentCase{"WithAMissingRuntimeFolder", Runtime::Missing, Runtime::Missing},
                      EnvironmentCase{"WithTheRuntimeFolderChangedBetweenStarts", Runtime::Private,
                                      Runtime::OtherPrivate},
                      EnvironmentCase{"WithTheRuntimeFolderUnsetBetweenStarts", Runtime::Private,
                                      Runtime::Unset}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardTest, LockFileIsPrivateToTheUserAndLiesInTheFolder) {
  SingleInstanceGuard guard(name_, folder_.path());
  ASSERT_EQ(Outcome(guard), 'y') << guard.Problem();
  EXPECT_EQ(guard.LockFile(), LockFile());
  struct stat st {};
  ASSERT_EQ(::lstat(LockFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

// A lock file of the user's that others could open (and so hold a lock on).
TEST_F(GuardTest, OwnLockFileLeftOpenToOthersIsMadePrivateAgain) {
  WriteBytes(LockFile(), "");
  fs::permissions(LockFile(), fs::perms(0666));
  SingleInstanceGuard guard(name_, folder_.path());
  ASSERT_EQ(Outcome(guard), 'y') << guard.Problem();
  EXPECT_EQ(fs::status(LockFile()).permissions(), fs::perms(0600));
}

// ---- Planted ----

enum class Place { OldTmp, OldRuntime, Own };
enum class Kind {
  File,
  EmptyFolder,
  FolderWithAFile,
  LinkToAFile,
  DanglingLink,
  Fifo,
  OtherUsersFile,
  HardLinkToHistory,
};

struct PlantedCase {
  const char* name;
  Place place;
  Kind kind;
  friend void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }
};

class Planted : public GuardTest, public ::testing::WithParamInterface<PlantedCase> {
 protected:
  fs::path At() const {
    switch (GetParam().place) {
      case Place::OldTmp: return OldTmpPlace();
      case Place::OldRuntime: return OldRuntimePlace();
      case Place::Own: return LockFile();
    }
    return {};
  }

  void Plant(const fs::path& at) const {
    switch (GetParam().kind) {
      case Kind::File:
        WriteBytes(at, "planted");
        break;
      case Kind::EmptyFolder:
        fs::create_directory(at);
        break;
      case Kind::FolderWithAFile:
        fs::create_directory(at);
        WriteBytes(at / "kept", "planted");
        break;
      case Kind::LinkToAFile:
        fs::create_symlink(Target(), at);
        break;
      case Kind::DanglingLink:
        fs::create_symlink(other_ / "nothing", at);
        break;
      case Kind::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
        break;
      case Kind::OtherUsersFile:
        WriteBytes(at, "");
        ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
        fs::permissions(at, fs::perms(0644));
        break;
      case Kind::HardLinkToHistory:
        fs::create_hard_link(History(), at);
        break;
    }
  }

  fs::path Target() const { return other_ / "target"; }
  fs::path History() const { return folder_ / "history.txt"; }
};

TEST_P(Planted, NeitherLetsASecondOneInNorKeepsTheFirstOut) {
  if (GetParam().kind == Kind::OtherUsersFile && ::geteuid() != 0) {
    GTEST_SKIP() << "only root can make a file another user's";
  }
  const ScopedEnv environment("XDG_RUNTIME_DIR", runtime_.path().string());
  WriteBytes(Target(), "a file of the user's elsewhere");
  fs::permissions(Target(), fs::perms(0644));
  WriteBytes(History(), "2005/06/10 14:03:27 0311111111\r\n");
  fs::permissions(History(), fs::perms(0644));
  Plant(At());
  std::optional<ForeignLock> foreign;
  if (GetParam().kind == Kind::OtherUsersFile) {
    // A folder others may pass through, as a home folder usually is.
    fs::permissions(folder_.path(), fs::perms(0755));
    foreign.emplace(At());
    ASSERT_TRUE(foreign->Holds()) << "the other user could not lock their file";
  }

  SingleInstanceGuard first(name_, folder_.path());
  EXPECT_EQ(Outcome(first), 'y') << first.Problem();
  EXPECT_EQ(Holder(name_, folder_.path()).Answer(), 'n');

  // What the links lead to is left as it was, and so is a folder's content.
  EXPECT_EQ(ReadBytes(Target()), "a file of the user's elsewhere");
  EXPECT_EQ(fs::status(Target()).permissions(), fs::perms(0644));
  EXPECT_FALSE(fs::exists(other_ / "nothing"));
  EXPECT_EQ(ReadBytes(History()), "2005/06/10 14:03:27 0311111111\r\n");
  EXPECT_EQ(fs::status(History()).permissions(), fs::perms(0644));
  if (GetParam().kind == Kind::FolderWithAFile && GetParam().place == Place::Own) {
    int kept = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().filename().string().starts_with(LockFile().filename().string() + ".moved-")) {
        kept += ReadBytes(entry.path() / "kept") == "planted" ? 1 : 0;
      }
    }
    EXPECT_EQ(kept, 1) << "the folder's content was not set aside";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, Planted,
    ::testing::Values(PlantedCase{"FileInTmp", Place::OldTmp, Kind::File},
                      PlantedCase{"FolderInTmp", Place::OldTmp, Kind::EmptyFolder},
                      PlantedCase{"LinkInTmp", Place::OldTmp, Kind::LinkToAFile},
                      PlantedCase{"FileInTheRuntimeFolder", Place::OldRuntime, Kind::File},
                      PlantedCase{"FolderInTheRuntimeFolder", Place::OldRuntime, Kind::EmptyFolder},
                      PlantedCase{"LinkInTheRuntimeFolder", Place::OldRuntime, Kind::LinkToAFile},
                      PlantedCase{"EmptyFolderAtTheLockFile", Place::Own, Kind::EmptyFolder},
                      PlantedCase{"FolderWithAFileAtTheLockFile", Place::Own, Kind::FolderWithAFile},
                      PlantedCase{"LinkToAFileAtTheLockFile", Place::Own, Kind::LinkToAFile},
                      PlantedCase{"DanglingLinkAtTheLockFile", Place::Own, Kind::DanglingLink},
                      PlantedCase{"FifoAtTheLockFile", Place::Own, Kind::Fifo},
                      PlantedCase{"AnotherUsersFileAtTheLockFile", Place::Own, Kind::OtherUsersFile},
                      PlantedCase{"HardLinkToTheHistoryAtTheLockFile", Place::Own, Kind::HardLinkToHistory}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Not to be had ----

enum class Refusal { MissingFolder, NotAFolder, ReadOnlyFolder, ReadOnlyFolderWithALinkAtTheLockFile };

struct UnavailableCase {
  const char* name;
  Refusal refusal;
  friend void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }
};

class NotToBeHad : public GuardTest, public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(NotToBeHad, IsReportedNamingTheLockFileAndNeverSkipped) {
  fs::path folder = folder_.path();
  switch (GetParam().refusal) {
    case Refusal::MissingFolder:
      folder = folder_ / "missing";
      break;
    case Refusal::NotAFolder:
      folder = folder_ / "a-file";
      WriteBytes(folder, "");
      break;
    case Refusal::ReadOnlyFolder:
      testing_support::MakeFolderReadOnly(folder);
      break;
    case Refusal::ReadOnlyFolderWithALinkAtTheLockFile:
      fs::create_symlink(other_ / "nothing", LockFile());
      testing_support::MakeFolderReadOnly(folder);
      break;
  }

  SingleInstanceGuard guard(name_, folder);
  EXPECT_TRUE(guard.Unavailable());
  EXPECT_FALSE(guard.AlreadyExists());
  EXPECT_EQ(guard.LockFile(), folder / ("." + name_ + ".lock"));
  EXPECT_FALSE(guard.Problem().empty());
  // A second one is not let in either.
  EXPECT_EQ(Holder(name_, folder).Answer(), 'u');
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
  EXPECT_FALSE(fs::exists(other_ / "nothing"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NotToBeHad,
    ::testing::Values(UnavailableCase{"MissingFolder", Refusal::MissingFolder},
                      UnavailableCase{"NotAFolder", Refusal::NotAFolder},
                      UnavailableCase{"ReadOnlyFolder", Refusal::ReadOnlyFolder},
                      UnavailableCase{"ReadOnlyFolderWithALinkAtTheLockFile",
                                      Refusal::ReadOnlyFolderWithALinkAtTheLockFile}),
    [](const auto& info) { return std::string(info.param.name); });

// Something to take away from under the lock file's name, while another
// program holds the folder's own lock (as a settings write takes it) and
// never lets go: the guard gives up after a few seconds instead of waiting.
TEST_F(GuardTest, FolderLockedByAnotherProgramMakesItUnavailableInsteadOfWaiting) {
  fs::create_directory(LockFile());
  const int folder = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);

  SingleInstanceGuard guard(name_, folder_.path());
  ::close(folder);

  EXPECT_TRUE(guard.Unavailable());
  EXPECT_FALSE(guard.Problem().empty());
  EXPECT_TRUE(fs::is_directory(LockFile()));
}

}  // namespace
