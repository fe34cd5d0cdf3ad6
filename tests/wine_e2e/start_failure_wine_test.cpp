// ringdex.exe and ringcfg.exe where they cannot start: their own folder
// refuses new files (start_failure_wine.sh gives it the immutable flag,
// which Wine, run as root, cannot give a folder) and holds no ringdex.ini,
// and the user's own folder cannot be made, since a file stands in its
// place. Each says why in its box and ends with exit code 1.

#include "wine_program.h"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wine_e2e;

fs::path LocalAppData() {
  PWSTR folder = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) result = folder;
  CoTaskMemFree(folder);
  return result;
}

// A file where the user's own program folder would be made, for the life
// of the object; whatever was there before is put back afterwards.
class FileInPlaceOf {
 public:
  explicit FileInPlaceOf(const fs::path& folder) : folder_(folder), kept_(folder.wstring() + L".kept-by-test") {
    std::error_code ec;
    if (fs::exists(folder_, ec)) fs::rename(folder_, kept_);
    testing_support::WriteBytes(folder_, "no folder");
  }
  ~FileInPlaceOf() {
    std::error_code ec;
    fs::remove(folder_, ec);
    if (fs::exists(kept_, ec)) fs::rename(kept_, folder_, ec);
  }
  FileInPlaceOf(const FileInPlaceOf&) = delete;
  FileInPlaceOf& operator=(const FileInPlaceOf&) = delete;

 private:
  fs::path folder_;
  fs::path kept_;
};

struct ProgramCase {
  const wchar_t* exe;
  const wchar_t* caption;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << fs::path(c.exe).string(); }

class ProgramsThatCannotStartUnderWine : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramsThatCannotStartUnderWine, SayWhyAndEndWithCodeOne) {
  const char* locked = std::getenv("RINGDEX_LOCKED_PROGRAMS");
  if (locked == nullptr) GTEST_SKIP() << "needs the folder that start_failure_wine.sh locks";
  const fs::path programs = locked;
  // The folder does refuse a new file.
  ASSERT_FALSE(fs::exists(programs / "ringdex.ini"));
  const HANDLE probe = CreateFileW((programs / L"probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "the program folder takes new files";
  const fs::path own = LocalAppData() / L"yobelo";
  ASSERT_FALSE(own.parent_path().empty());
  const FileInPlaceOf no_folder(own);
  testing_support::TempDir work;

  Process program(programs / GetParam().exe, work.path());
  const std::optional<Box> box = WaitForBox(program.Id());
  ASSERT_TRUE(box) << "no box";
  EXPECT_EQ(box->caption, GetParam().caption);
  EXPECT_EQ(box->text, L"フォルダー " + own.wstring() + L" を開けません (フォルダーが見つかりません).");
  PressOk(*box);
  EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(1));
  EXPECT_TRUE(testing_support::FolderEntries(work.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramsThatCannotStartUnderWine,
                         ::testing::Values(ProgramCase{L"ringdex.exe", L"Yobelo"},
                                           ProgramCase{L"ringcfg.exe", L"Yobelo設定プログラム"}),
                         [](const auto& info) { return fs::path(info.param.exe).stem().string(); });

}  // namespace
