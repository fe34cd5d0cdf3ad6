// Every reader of a data or settings file on Windows against what may lie
// under its name instead of a readable file: a folder, a file over the size
// cap, a file another program holds without sharing reads, and nothing.
// Each must give the result of a file that cannot be opened, at once.
//
// No Windows form of the FIFO or the link to /dev/zero: pipes and devices
// have no name inside a folder on Windows. The reader refuses every handle
// that is not a file on disk all the same.

#include "common/ini_file.h"
#include "platform/data_file.h"
#include "ringdex/caller_id.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"
#include "file_readers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// What a kind leaves behind until the test ends (a handle held, or nothing).
using Leftover = std::shared_ptr<void>;

struct Kind {
  const char* name;
  std::function<Leftover(const fs::path&)> make;
};

std::vector<Kind> Kinds() {
  return {
      {"Folder", [](const fs::path& p) { fs::create_directory(p); return Leftover(); }},
      {"OverTheCap",
       [](const fs::path& p) {
         // Its first bytes would give a name, a hyphenation, a value or a history line.
         WriteBytes(p, "0312345678,big\r\nx,03,0312,y\r\n[SYSTEM]\r\nSERVERPORT=600\r\n");
         fs::resize_file(p, data_file::kMaxBytes + 1);
         return Leftover();
       }},
      {"HeldWithoutSharingReads",
       [](const fs::path& p) {
         WriteBytes(p, "0312345678,held\r\nx,03,0312,y\r\n[SYSTEM]\r\nSERVERPORT=600\r\n");
         HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         return Leftover(h, [](void* handle) { ::CloseHandle(handle); });
       }},
      {"Missing", [](const fs::path&) { return Leftover(); }},
  };
}

using file_readers::Reader;
using file_readers::Readers;

using Case = file_readers::Case<Kind>;

std::vector<Case> Cases() { return file_readers::Cases(Kinds()); }

class UnreadableFile : public testing::TestWithParam<Case> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(UnreadableFile, GivesTheResultOfAFileThatCannotBeOpenedAtOnce) {
  const Case& c = GetParam();
  const Leftover held = c.kind.make(dir_ / c.reader.file_name);
  const fs::path dir = dir_.path();
  // On a thread with a time limit: a read that hangs fails the test instead
  // of the whole run (the program then ends with the thread still waiting).
  auto result = std::make_shared<std::promise<std::string>>();
  std::future<std::string> answer = result->get_future();
  std::thread([result, read = c.reader.read, dir] { result->set_value(read(dir)); }).detach();
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the read hangs";
  EXPECT_EQ(answer.get(), c.reader.unreadable_result);
}

INSTANTIATE_TEST_SUITE_P(ReadersAndKinds, UnreadableFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.reader.name) + "_" + info.param.kind.name;
                         });

// A file that another program reads meanwhile (sharing reads, writes and
// deletes, as our own reader does) is read all the same.
TEST(DataFileRead, AFileAnotherProgramReadsIsReadToo) {
  testing_support::TempDir dir;
  WriteBytes(dir / "f", "abc");
  HANDLE other = ::CreateFileW((dir / "f").c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data_file::Read(dir / "f").View(), "abc");
  ::CloseHandle(other);
}

}  // namespace
