#include "platform/single_instance.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Points the user's runtime folder somewhere else for the life of the object.
class RuntimeDir {
 public:
  explicit RuntimeDir(const char* value) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) previous_ = old;
    if (value) ::setenv("XDG_RUNTIME_DIR", value, 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~RuntimeDir() {
    if (previous_) ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> previous_;
};

// A child process that takes the guard and keeps it until it is killed.
class Holder {
 public:
  explicit Holder(const std::string& name) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      SingleInstanceGuard guard(name);
      const char answer = guard.AlreadyExists() ? 'n' : 'y';
      if (::write(fds[1], &answer, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char answer = 0;
    holds_ = pid_ > 0 && ::read(fds[0], &answer, 1) == 1 && answer == 'y';
    ::close(fds[0]);
  }
  ~Holder() { Kill(); }

  bool Holds() const { return holds_; }

  // No orderly end: the system alone has to release the guard.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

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

class SingleInstance : public ::testing::TestWithParam<bool> {
 protected:
  // With the user's runtime folder, or without one (then in /tmp).
  SingleInstance() : runtime_dir_(GetParam() ? folder_.path().c_str() : nullptr) {}
  ~SingleInstance() override {
    std::error_code ec;
    std::filesystem::remove("/tmp/" + name_ + "-" + std::to_string(::getuid()) + ".lock", ec);
  }

  testing_support::TempDir folder_;
  RuntimeDir runtime_dir_;
  std::string name_ = UniqueName();
};

TEST_P(SingleInstance, IsRefusedWhileAnotherProcessHoldsItAndFreeAfterThatProcessIsKilled) {
  {
    SingleInstanceGuard first(name_);
    EXPECT_FALSE(first.AlreadyExists());
  }
  Holder holder(name_);
  ASSERT_TRUE(holder.Holds());
  EXPECT_TRUE(SingleInstanceGuard(name_).AlreadyExists());

  holder.Kill();
  EXPECT_FALSE(SingleInstanceGuard(name_).AlreadyExists());
}

TEST_P(SingleInstance, LockFileIsPrivateToTheUser) {
  SingleInstanceGuard guard(name_);
  const std::filesystem::path file =
      GetParam() ? folder_ / (name_ + ".lock") : std::filesystem::path("/tmp/" + name_ + "-" + std::to_string(::getuid()) + ".lock");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

INSTANTIATE_TEST_SUITE_P(Folders, SingleInstance, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InRuntimeFolder" : "InTmp");
                         });

TEST(SingleInstanceGuardSkipped, WhenNoLockFileCanBeCreated) {
  testing_support::TempDir folder;
  RuntimeDir runtime_dir((folder / "missing").c_str());
  EXPECT_FALSE(SingleInstanceGuard("ringdex-test-guard").AlreadyExists());
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
