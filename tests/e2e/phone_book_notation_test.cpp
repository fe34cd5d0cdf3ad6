// The phone book as the office keeps it, through the built logger: numbers
// written as Japan writes them, and files saved as UTF-8 or UTF-16 by
// today's editors, name the caller in the call line of history.txt, in CP932.

#include "ringdex_process.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using testing_support::Sjis;

namespace {

std::string Utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct BookCase {
  const char* name;
  std::string phone_book;
  std::vector<std::pair<std::string, std::string>> calls;  // number sent, call line after its time (UTF-8)
};

void PrintTo(const BookCase& c, std::ostream* os) { *os << c.name; }

std::vector<BookCase> BookCases() {
  const std::vector<std::pair<std::string, std::string>> notation_calls = {
      {"0398765432", "鈴木医院 03-9876-5432"},
      {"0612345678", "大阪支店 06-1234-5678"},
      {"0451234567", "横浜営業所 045-123-4567"},
  };
  return {
      {"NotationsInCp932",
       Sjis("03-9876-5432,鈴木医院\r\n０６（１２３４）５６７８,大阪支店\r\n+81-45-123-4567,横浜営業所\r\n"),
       notation_calls},
      {"NotationsInUtf8", "03-9876-5432,鈴木医院\n０６（１２３４）５６７８,大阪支店\n+81-45-123-4567,横浜営業所\n",
       notation_calls},
      {"Utf16AsNotepadSavesUnicode", Utf16Le(u"0312345678,東京本社\r\n"), {{"0312345678", "東京本社 03-1234-5678"}}},
      {"Utf8WithAMark", "\xEF\xBB\xBF" "0312345678,東京本社\r\n", {{"0312345678", "東京本社 03-1234-5678"}}},
  };
}

class KeptPhoneBook : public testing::TestWithParam<BookCase> {};

TEST_P(KeptPhoneBook, NamesTheCallerInTheHistory) {
  const BookCase& c = GetParam();
  const RingdexFolders folders;
  std::filesystem::copy_file(SHIPPED_AREA_CODE_FILE, folders.Work() / "shigai.txt");
  testing_support::WriteBytes(folders.Work() / "teldic.txt", c.phone_book);
  auto process = folders.StartListening();

  for (const auto& [number, line] : c.calls) folders.SendCall(number);
  // The start marker and one line for each call.
  ASSERT_TRUE(WaitUntil([&] { return FileLines(folders.History()).size() == c.calls.size() + 1; }))
      << process->readAllStandardError().toStdString();
  process->terminate();
  ASSERT_TRUE(process->waitForFinished());

  // Newest first: the stop marker the end wrote, the calls, the start marker.
  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), c.calls.size() + 2);
  for (std::size_t i = 0; i < c.calls.size(); ++i) {
    const std::string& line = history[c.calls.size() - i];
    ASSERT_GT(line.size(), 20u) << line;
    EXPECT_EQ(line.substr(20), Sjis(c.calls[i].second));
  }
}

INSTANTIATE_TEST_SUITE_P(Books, KeptPhoneBook, testing::ValuesIn(BookCases()),
                         [](const testing::TestParamInfo<BookCase>& info) { return std::string(info.param.name); });

}  // namespace
