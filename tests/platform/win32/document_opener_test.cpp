// Opening a file in its default program through the shell, under Wine as
// on Windows: a file type the registry opens with a command (here cmd.exe
// copying the file, so that what was opened can be seen) is opened with
// that command and the file's full path; a type nothing opens fails with
// the system's reason, and no box of the shell's own.

#include "platform/forms/document_opener.h"

#include "support/temp_dir.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// In the classes root, which the shell reads: Wine's takes no user's own
// classes into it.
constexpr wchar_t kExtension[] = L".ringdexopentest";
constexpr wchar_t kType[] = L"RingdexOpenTest.File";

void SetValue(const std::wstring& key, const std::wstring& value) {
  HKEY handle = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
      ERROR_SUCCESS);
  RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
}

// The file type of the test while it lives.
class TestFileType {
 public:
  explicit TestFileType(const std::wstring& command) {
    SetValue(kExtension, L"RingdexOpenTest.File");
    SetValue(std::wstring(kType) + L"\\shell\\open\\command", command);
  }
  ~TestFileType() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kExtension);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kType);
  }
  TestFileType(const TestFileType&) = delete;
  TestFileType& operator=(const TestFileType&) = delete;
};

bool WaitFor(const fs::path& file) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    std::error_code error;
    if (fs::exists(file, error) && fs::file_size(file, error) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(Win32DocumentOpener, OpensTheFileWithTheCommandOfItsType) {
  const testing_support::TempDir dir;
  const fs::path file = dir / "calls-2025.ringdexopentest";
  testing_support::WriteBytes(file, "header\r\nrow\r\n");
  const fs::path copy = dir / "opened.txt";
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const TestFileType type(L"\"" + std::wstring(system) + L"\\cmd.exe\" /c copy \"%1\" \"" + copy.wstring() +
                          L"\"");

  std::string reason = "old";
  EXPECT_TRUE(document_opener::Open(file, reason)) << reason;
  EXPECT_EQ(reason, "");
  ASSERT_TRUE(WaitFor(copy)) << "the command of the file's type was not started";
  EXPECT_EQ(testing_support::ReadBytes(copy), "header\r\nrow\r\n");
}

TEST(Win32DocumentOpener, TypeThatNothingOpensFailsWithTheSystemsReason) {
  const testing_support::TempDir dir;
  const fs::path file = dir / "calls-2025.ringdexnothingopens";
  testing_support::WriteBytes(file, "x");
  std::string reason;
  EXPECT_FALSE(document_opener::Open(file, reason));
  EXPECT_FALSE(reason.empty());
  // On one line and without the system's full stop: the box puts its own
  // after it (CP932 "。" is 81 42).
  EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
  EXPECT_FALSE(reason.ends_with(".") || reason.ends_with("\x81\x42")) << reason;
}

}  // namespace
