// The file format: what a history file loads as, and what is written back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ringdex/history.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

// Runs byte strings through a load, a save and a second load, comparing the list and the file at
// each stage. The table gives both the expected lines and the expected bytes, because saving turns
// lone CR or LF breaks into CRLF. Small builders produce the long inputs, and separate tests cover
// a missing file and the bare default name.
struct FormatCase {
  std::string name;
  std::string file;                // the bytes on disk before the run
  std::vector<std::string> lines;  // the list after loading
  std::string written;             // the bytes on disk after saving the list
};

// Test names show the case's name instead of its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

std::string NumberedLines(int count, const char* line_break) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + line_break;
  return text;
}

std::vector<std::string> NumberedList(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::vector<std::string> Appended(std::vector<std::string> lines,
                                  const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Breaks are found by character, not by byte: in "A\x83\rB\r\n" the lead byte 0x83 takes the CR as
// its second byte, so the first break is the CRLF after B. Strings with a zero byte need an
// explicit length, here 14 for two lines of 5 bytes plus their breaks. The 20000 numbered lines
// and "last" come to 228898 bytes when written, which fills three pieces of 65536 and part of a
// fourth.
std::vector<FormatCase> FormatCases() {
  const std::string so_hyo = Sjis("ソ表");  // both end in the byte 0x5C
  // At 100000 bytes this line cannot fit into one piece of 65536.
  const std::string long_line(100000, 'x');
  return {
      {"CrLfLinesComeBackUnchanged", "a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"LfOnlyLinesAreWrittenWithCrLf", "a\nb\n", {"a", "b"}, "a\r\nb\r\n"},
      {"CrOnlyLinesAreWrittenWithCrLf", "a\rb\r", {"a", "b"}, "a\r\nb\r\n"},
      {"MixedBreaksEachEndOneLine",
       "a\r\nb\nc\rd\r\n",
       {"a", "b", "c", "d"},
       "a\r\nb\r\nc\r\nd\r\n"},
      {"LfBeforeCrIsTwoBreaks", "a\n\rb\r\n", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"LastLineWithoutBreakStaysWithoutOne", "a\r\nlast", {"a", "last"}, "a\r\nlast"},
      {"EmptyFileGivesNoLines", "", {}, ""},
      {"BlankLinesStay", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}, "\r\n\r\na\r\n\r\n"},
      {"LeadByteTakesTheCrAfterIt", "A\x83\rB\r\nC\r\n", {"A\x83\rB", "C"}, "A\x83\rB\r\nC\r\n"},
      {"LeadByteTakesTheLfAfterIt", "A\x83\nB\r\n", {"A\x83\nB"}, "A\x83\nB\r\n"},
      {"LeadByteAtTheVeryEndStays", "A\r\n\x83", {"A", "\x83"}, "A\r\n\x83"},
      {"InvalidBytesAndZeroBytesStay",
       std::string("\x80\xA0\xFD\xFE\xFF\r\n\x85\x7F-\0-\r\n", 14),
       {"\x80\xA0\xFD\xFE\xFF", std::string("\x85\x7F-\0-", 5)},
       std::string("\x80\xA0\xFD\xFE\xFF\r\n\x85\x7F-\0-\r\n", 14)},
      {"CharactersSharingOneCodePointKeepTheirBytes",
       "\x87\x90=\x81\xE0\r\n",
       {"\x87\x90=\x81\xE0"},
       "\x87\x90=\x81\xE0\r\n"},
      {"TrailByteBackslashIsPartOfItsCharacter", so_hyo + "\r\n", {so_hyo}, so_hyo + "\r\n"},
      {"FiveHundredLinesAllLoadAndReturn", NumberedLines(500, "\n"), NumberedList(500),
       NumberedLines(500, "\r\n")},
      // The write goes out in pieces of 64 KiB: these span several.
      {"TwentyThousandLinesWithAnUnbrokenLastLineSpanManyPieces",
       NumberedLines(20000, "\n") + "last", Appended(NumberedList(20000), {"last"}),
       NumberedLines(20000, "\r\n") + "last"},
      {"ALineLongerThanAPieceStaysWhole", "a\r\n" + long_line + "\r\nb\r\n", {"a", long_line, "b"},
       "a\r\n" + long_line + "\r\nb\r\n"},
  };
}

class HistoryFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  testing_support::TempDir dir_;
  std::filesystem::path path_ = dir_ / "history.txt";
};

// Whether the last line had a break does not show in Lines(), yet it must survive: "a\r\nlast" has
// to be written back without a final CRLF.
TEST_P(HistoryFormat, LoadsTheLinesAndWritesThemBack) {
  const FormatCase& c = GetParam();
  WriteBytes(path_, c.file);

  calllog::HistoryFile history(path_);
  LineList lines;
  history.Load(lines);
  EXPECT_EQ(lines.Lines(), c.lines);

  history.Save(lines);
  EXPECT_EQ(ReadBytes(path_), c.written);
  // Nothing beside it: no temporary file, nothing set aside.
  EXPECT_EQ(testing_support::FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});

  // The written form is stable: loading it gives the same lines again.
  LineList reloaded;
  // A new object reads the file, so the result rests on the bytes on disk and not on anything the
  // first one remembers.
  calllog::HistoryFile(path_).Load(reloaded);
  EXPECT_EQ(reloaded.Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryFormat, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return info.param.name; });

// A missing file is no failure: nothing is cleared, and a line inserted into a list that loaded
// nothing is written with a final break.
TEST(HistoryFile, MissingFileLeavesTheListAsItWasAndTheSaveCreatesIt) {
  testing_support::TempDir dir;
  calllog::HistoryFile history(dir / "history.txt");
  LineList lines;
  lines.Insert(0, "already there");

  history.Load(lines);
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"already there"});

  history.Save(lines);
  EXPECT_EQ(ReadBytes(dir / "history.txt"), "already there\r\n");
}

TEST(HistoryFile, IsOpenedByItsBareNameInTheCurrentFolder) {
  testing_support::TempDir dir;
  // Has to be in place before the load, since the bare name is looked up in the working folder.
  testing_support::CurrentDirGuard in_dir(dir.path());
  WriteBytes(dir / "history.txt", "from the current folder\r\n");

  calllog::HistoryFile history;
  LineList lines;
  history.Load(lines);
  ASSERT_EQ(lines.Lines(), std::vector<std::string>{"from the current folder"});
  lines.Insert(0, "new");
  history.Save(lines);
  EXPECT_EQ(ReadBytes(dir / "history.txt"), "new\r\nfrom the current folder\r\n");
}

}  // namespace
