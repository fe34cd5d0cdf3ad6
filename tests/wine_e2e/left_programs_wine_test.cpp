// No program that a test under Wine starts outlives the test program: one
// killed outright (as a time-out kills it) takes the logger it started
// along.

#include "wine_program.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace wine_e2e;

namespace {

std::filesystem::path ThisProgram() {
  std::wstring name(32768, L'\0');
  name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return name;
}

// A test program's part: starts a logger, writes its process id into the
// file named, and waits to be killed.
int StartLoggerAndWait(const std::string& report) {
  const LoggerFolders folders(RingdexExe());
  auto logger = folders.StartListening();
  testing_support::WriteBytes(std::filesystem::path(report), std::to_string(logger->Id()) + "\n" +
                                                                folders.Work().parent_path().string() + "\n");
  for (;;) Sleep(1000);
}

const bool registered = testing_support::RegisterChildRole("start-logger-and-wait", StartLoggerAndWait);

TEST(LeftProgramsUnderWine, ALoggerEndsWithTheTestProgramThatIsKilledOutright) {
  ASSERT_TRUE(registered);
  const testing_support::TempDir dir;
  const std::filesystem::path report = dir.path() / "logger";
  const std::wstring argument =
      std::filesystem::path(testing_support::ChildRoleArgument("start-logger-and-wait", report.string())).wstring();
  // Started as a plain program, not in this one's job: its own job must end
  // its logger.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION test_program{};
  std::wstring command = L"\"" + ThisProgram().wstring() + L"\" \"" + argument + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &test_program));
  std::vector<std::string> lines;
  const bool reported = WaitUntil([&] {
    if (!std::filesystem::exists(report)) return false;
    const std::string text = testing_support::ReadBytes(report);
    lines.clear();
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines.size() == 2;
  });
  if (!reported) TerminateProcess(test_program.hProcess, 1);
  ASSERT_TRUE(reported) << "the test program started no logger";
  const DWORD logger_id = static_cast<DWORD>(std::stoul(lines[0]));
  HANDLE logger = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, logger_id);
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(WaitForSingleObject(logger, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the logger is not running";

  TerminateProcess(test_program.hProcess, 9);
  WaitForSingleObject(test_program.hProcess, 10000);
  const bool ended = WaitForSingleObject(logger, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(logger, 1);
  EXPECT_TRUE(ended) << "the logger outlived its test program";
  CloseHandle(logger);
  CloseHandle(test_program.hThread);
  CloseHandle(test_program.hProcess);
  std::error_code ec;
  std::filesystem::remove_all(lines[1], ec);  // the killed program could not remove its folders
}

}  // namespace
