// The single-instance guard on Windows: the named mutex of the user's
// session, whatever the folder, refused to a second process while the first
// one lives (also one of other rights, whose mutex this process may not
// open), free again when the first one is killed.

#include "platform/single_instance.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

// The role of the helper process: takes the guard, reports whether it got it
// ('y' or 'n' on standard output), and keeps it until it is killed.
int HoldGuard(const std::string& name) {
  SingleInstanceGuard guard(name, {});
  const char answer = guard.AlreadyExists() ? 'n' : 'y';
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &answer, 1, &written, nullptr);
  ::Sleep(INFINITE);
  return 0;
}

const bool kHoldGuardRegistered = testing_support::RegisterChildRole("hold-guard", HoldGuard);

std::wstring ThisProgram() {
  std::wstring name(32768, L'\0');
  name.resize(::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return name;
}

// A second process of this program that holds the guard until it is killed.
class Holder {
 public:
  explicit Holder(const std::string& name) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) return;
    ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::wstring command = L"\"" + ThisProgram() + L"\" " +
                           std::wstring(std::filesystem::path(
                               testing_support::ChildRoleArgument("hold-guard", name)).native());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process_);
    ::CloseHandle(write_end);
    char answer = 0;
    DWORD got = 0;
    holds_ = started && ::ReadFile(read_end, &answer, 1, &got, nullptr) && got == 1 && answer == 'y';
    ::CloseHandle(read_end);
    if (started) ::CloseHandle(process_.hThread);
    else process_.hProcess = nullptr;
  }
  ~Holder() { Kill(); }

  bool Holds() const { return holds_; }

  // No orderly end: the system alone has to release the guard.
  void Kill() {
    if (process_.hProcess == nullptr) return;
    ::TerminateProcess(process_.hProcess, 9);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool holds_ = false;
};

std::string UniqueName() {
  return "ringdex-test-guard-" + std::to_string(::GetCurrentProcessId()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

bool MutexExists(const wchar_t* name) {
  HANDLE h = ::OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (h == nullptr) return false;
  ::CloseHandle(h);
  return true;
}

TEST(SingleInstance, IsRefusedWhileAnotherProcessHoldsItAndFreeAfterThatProcessIsKilled) {
  const std::string name = UniqueName();
  {
    SingleInstanceGuard first(name, {});
    EXPECT_FALSE(first.AlreadyExists());
  }
  Holder holder(name);
  ASSERT_TRUE(holder.Holds());
  EXPECT_TRUE(SingleInstanceGuard(name, {}).AlreadyExists());

  holder.Kill();
  EXPECT_FALSE(SingleInstanceGuard(name, {}).AlreadyExists());
}

TEST(SingleInstance, IsTheNamedMutexOfTheLoggerHeldForTheGuardsLife) {
  {
    SingleInstanceGuard guard("yobelo_mivorak", {});
    ASSERT_FALSE(guard.AlreadyExists());
    EXPECT_TRUE(MutexExists(L"yobelo_mivorak"));
  }
  EXPECT_FALSE(MutexExists(L"yobelo_mivorak"));
}

TEST(SingleInstance, AMutexOfThatNameMadeByAnyProgramCounts) {
  HANDLE other = ::CreateMutexW(nullptr, FALSE, L"yobelo_mivorak");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(SingleInstanceGuard("yobelo_mivorak", {}).AlreadyExists());
  ::CloseHandle(other);
  EXPECT_FALSE(SingleInstanceGuard("yobelo_mivorak", {}).AlreadyExists());
}

// The guard does not live in the folder: two folders, one guard.
TEST(SingleInstance, IsOneForTheSessionWhateverTheFolder) {
  const std::string name = UniqueName();
  SingleInstanceGuard first(name, "C:\\one");
  ASSERT_FALSE(first.AlreadyExists());
  EXPECT_TRUE(SingleInstanceGuard(name, "C:\\another").AlreadyExists());
}

// A mutex of the name that this process may not open, as a logger started
// as administrator leaves one to a logger of the user's: held by another.
TEST(SingleInstance, AMutexThisProcessMayNotOpenCounts) {
  const std::string name = UniqueName();
  SECURITY_DESCRIPTOR nobody_may{};
  ASSERT_TRUE(::InitializeSecurityDescriptor(&nobody_may, SECURITY_DESCRIPTOR_REVISION));
  ACL empty{};
  ASSERT_TRUE(::InitializeAcl(&empty, sizeof empty, ACL_REVISION));
  ASSERT_TRUE(::SetSecurityDescriptorDacl(&nobody_may, TRUE, &empty, FALSE));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &nobody_may, FALSE};
  HANDLE other = ::CreateMutexW(&attributes, FALSE, std::filesystem::path(name).c_str());
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(::CreateMutexW(nullptr, FALSE, std::filesystem::path(name).c_str()), nullptr)
      << "the mutex could be opened after all";

  const SingleInstanceGuard guard(name, {});
  EXPECT_TRUE(guard.AlreadyExists());
  EXPECT_FALSE(guard.Unavailable());
  ::CloseHandle(other);
}

// The Windows form of a lock file that cannot be created: another kind of
// object holds the name, so no mutex comes back at all and the program runs.
// Only the user's own programs can make objects in the session's namespace.
TEST(SingleInstanceGuardSkipped, WhenNoMutexCanBeCreated) {
  const std::string name = UniqueName();
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, std::filesystem::path(name).c_str());
  ASSERT_NE(event, nullptr);
  const SingleInstanceGuard guard(name, {});
  EXPECT_FALSE(guard.AlreadyExists());
  EXPECT_FALSE(guard.Unavailable());
  ::CloseHandle(event);
}

}  // namespace
