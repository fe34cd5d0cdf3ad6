// Adding a caller to the phone book and changing a caller's name, on real
// files: the bytes written in each encoding, every other byte kept, and the
// lookup's name afterwards.

#include "ringdex/phone_book_writer.h"

#include "encoded_text.h"
#include "platform/data_file.h"
#include "ringdex/caller_id.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using calllog::StoredEntry;
using encoded_text::Utf16Be;
using encoded_text::Utf16Le;
using encoded_text::Utf8WithMark;
using testing_support::Sjis;
using Outcome = StoredEntry::Outcome;

// One call of StoreEntry: the file's bytes before it, its arguments, and the bytes and outcome
// that must follow. Whole files are compared, so a changed mark, line end or neighbouring entry
// fails the case.
struct WriteCase {
  const char* name;
  std::string before;  // the file's bytes; kMissing: no file
  std::string number;
  std::string stored_name;  // CP932
  std::string after;
  Outcome outcome;
};

// Keeps a file that does not exist apart from an empty one, which is a case of its own with "" as
// its bytes.
const std::string kMissing = "<no file>";

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Rows with Sjis hold CP932 bytes, and plain literals hold UTF-8. In the row whose last line lacks
// its end, 田中 first gets the CR LF used earlier in that file, then the new entry follows with its
// own. The literals with a Ctrl-Z are split after \x1A because a hex escape takes in all hex
// digits that follow, and the phone number would become part of it.
std::vector<WriteCase> WriteCases() {
  // The name is handed over in CP932 in all rows, also where the file is UTF-8 or UTF-16, so
  // StoreEntry has to convert it to the file's encoding.
  const std::string suzuki = Sjis("鈴木医院");
  return {
      // Added as "digits,name" on a line of its own.
      {"NewFileIsCp932WithCrLf", kMissing, "0398765432", suzuki, Sjis("0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"EmptyFile", "", "0398765432", suzuki, Sjis("0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"Cp932CrLf", Sjis("0311112222,佐藤\r\n"), "0398765432", suzuki, Sjis("0311112222,佐藤\r\n0398765432,鈴木医院\r\n"),
       Outcome::kAdded},
      {"LineFeedsStayLineFeeds", Sjis("0311112222,佐藤\n"), "0398765432", suzuki,
       Sjis("0311112222,佐藤\n0398765432,鈴木医院\n"), Outcome::kAdded},
      {"LastLineWithoutItsLineEndGetsOne", Sjis("0311112222,佐藤\r\n0322223333,田中"), "0398765432", suzuki,
       Sjis("0311112222,佐藤\r\n0322223333,田中\r\n0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"BeforeTheCtrlZThatEndsTheText", Sjis("0311112222,佐藤\r\n\x1A"), "0398765432", suzuki,
       Sjis("0311112222,佐藤\r\n0398765432,鈴木医院\r\n\x1A"), Outcome::kAdded},
      {"Utf8WithoutMark", "0311112222,佐藤\n", "0398765432", suzuki, "0311112222,佐藤\n0398765432,鈴木医院\n",
       Outcome::kAdded},
      {"Utf8WithMark", Utf8WithMark("0311112222,佐藤\r\n"), "0398765432", suzuki,
       Utf8WithMark("0311112222,佐藤\r\n0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"Utf8MarkAlone", Utf8WithMark(""), "0398765432", suzuki, Utf8WithMark("0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"Utf16LittleEndian", Utf16Le(u"0311112222,佐藤\r\n"), "0398765432", suzuki,
       Utf16Le(u"0311112222,佐藤\r\n0398765432,鈴木医院\r\n"), Outcome::kAdded},
      {"Utf16BigEndian", Utf16Be(u"0311112222,佐藤\r\n"), "0398765432", suzuki,
       Utf16Be(u"0311112222,佐藤\r\n0398765432,鈴木医院\r\n"), Outcome::kAdded},
      // A character CP932 lacks, on another line, stays as it was.
      {"Utf8LineWithACharacterCp932LacksIsKept", "0311112222,佐藤😀\n", "0398765432", suzuki,
       "0311112222,佐藤😀\n0398765432,鈴木医院\n", Outcome::kAdded},
      // The entry that names the number gets the name in place.
      {"RenamedInPlace", Sjis("0311112222,佐藤\r\n0398765432,鈴木\r\n0322223333,田中\r\n"), "0398765432", suzuki,
       Sjis("0311112222,佐藤\r\n0398765432,鈴木医院\r\n0322223333,田中\r\n"), Outcome::kRenamed},
      {"RenamedInANotationEntryKeepingItsNotation", Sjis("03-9876-5432，鈴木 other\r\n"), "0398765432", suzuki,
       Sjis("03-9876-5432，鈴木医院 other\r\n"), Outcome::kRenamed},
      {"RenamedLastWordWithoutALineEnd", Sjis("0398765432,鈴木"), "0398765432", suzuki, Sjis("0398765432,鈴木医院"),
       Outcome::kRenamed},
      {"EntryWithASeparatorAndNoName", "0398765432,\r\n", "0398765432", suzuki, Sjis("0398765432,鈴木医院\r\n"),
       Outcome::kRenamed},
      {"EntryThatIsTheNumberAlone", "0398765432\r\n", "0398765432", suzuki, Sjis("0398765432,鈴木医院\r\n"),
       Outcome::kRenamed},
      {"RenamedInUtf16", Utf16Le(u"0398765432,鈴木\r\n0311112222,佐藤\r\n"), "0398765432", suzuki,
       Utf16Le(u"0398765432,鈴木医院\r\n0311112222,佐藤\r\n"), Outcome::kRenamed},
      {"RenamedInUtf8WithMark", Utf8WithMark("0398765432,鈴木\n"), "0398765432", suzuki, Utf8WithMark("0398765432,鈴木医院\n"),
       Outcome::kRenamed},
      {"RenamedAcrossACarriageReturnTheLookupDrops", Sjis("0398765432,鈴\r木\r\n"), "0398765432", suzuki,
       Sjis("0398765432,鈴木医院\r\n"), Outcome::kRenamed},
      {"SameNameChangesNothing", Sjis("0398765432,鈴木医院\n"), "0398765432", suzuki, Sjis("0398765432,鈴木医院\n"),
       Outcome::kUnchanged},
      // An entry in the text after a Ctrl-Z is not read: a new one is added.
      {"EntryAfterTheCtrlZDoesNotCount", Sjis("\x1A" "0398765432,鈴木\r\n"), "0398765432", suzuki,
       Sjis("0398765432,鈴木医院\r\n\x1A" "0398765432,鈴木\r\n"), Outcome::kAdded},
  };
}

class StoredEntries : public testing::TestWithParam<WriteCase> {
 protected:
  // googletest builds a new fixture for each case, so no case sees the file another one wrote.
  testing_support::TempDir dir_;
};

// Stores the entry, then checks it from three sides: the raw bytes, the name the lookup gives for
// a call, and the name read back for editing. Bytes alone would not show that the lookup can still
// find the entry.
TEST_P(StoredEntries, HaveExactlyTheseBytesAndNameTheCaller) {
  const WriteCase& c = GetParam();
  const std::filesystem::path book = dir_ / "teldic.txt";
  // For kMissing nothing is written, so StoreEntry has to create the file itself.
  if (c.before != kMissing) testing_support::WriteBytes(book, c.before);

  const StoredEntry stored = calllog::StoreEntry(book, c.number, c.stored_name);

  EXPECT_EQ(stored.outcome, c.outcome);
  EXPECT_FALSE(stored.error) << stored.error.message();
  // This also holds for kUnchanged, where before and after are the same bytes.
  EXPECT_EQ(testing_support::ReadBytes(book), c.after);
  // LookUpName gives the name with a blank after it, while ReadEntryName below gives the bare
  // name.
  EXPECT_EQ(calllog::LookUpName(c.number, book), c.stored_name + " ");
  EXPECT_EQ(calllog::ReadEntryName(book, c.number).name, c.stored_name);
  // The book must be the folder's sole entry, so a helper file used while writing may not stay
  // behind.
  EXPECT_EQ(testing_support::FolderEntries(dir_.path()), std::vector<std::string>{"teldic.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredEntries, testing::ValuesIn(WriteCases()),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A name as typed and the form in which it goes into the book, both in UTF-8 here and converted to
// CP932 by the test.
struct NameCase {
  const char* name;
  const char* typed;   // UTF-8
  const char* stored;  // UTF-8
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class StoredNames : public testing::TestWithParam<NameCase> {};

// In the book a blank ends the name: in "鈴木 other" above, the name is 鈴木 alone. StoredName
// therefore turns a blank inside the name into a full-width one, which does not end the word.
TEST_P(StoredNames, HaveNoBlankThatWouldEndTheWord) {
  EXPECT_EQ(calllog::StoredName(Sjis(GetParam().typed)), Sjis(GetParam().stored));
}

// Blanks are replaced one for one, so "a  b" keeps two, now full-width. Those at the ends are
// dropped instead, and a name made of blanks alone, of either width, becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredNames,
    testing::Values(NameCase{"Plain", "鈴木医院", "鈴木医院"},
                    NameCase{"BlankInsideBecomesFullWidth", "鈴木 太郎", "鈴木　太郎"},
                    NameCase{"TabInsideBecomesFullWidth", "a\tb", "a　b"},
                    NameCase{"EachBlankOne", "a  b", "a　　b"},
                    NameCase{"BlanksAtTheEndsAreDropped", "  鈴木 ", "鈴木"},
                    NameCase{"FullWidthBlanksStay", "鈴木　太郎", "鈴木　太郎"},
                    NameCase{"EmptyIsNoName", "", ""},
                    NameCase{"BlanksAloneAreNoName", "   ", ""},
                    NameCase{"FullWidthBlanksAloneAreNoName", "　　", ""},
                    NameCase{"HalfWidthKanaStay", "ｽｽﾞｷ", "ｽｽﾞｷ"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Tells apart the ways to have no name. A book that does not exist and a number that is not listed
// both give nullopt, and the missing file is no error.
TEST(PhoneBookEntryName, IsTheWholeNameTheLookupTakesOrNone) {
  testing_support::TempDir dir;
  const std::filesystem::path book = dir / "teldic.txt";
  EXPECT_EQ(calllog::ReadEntryName(book, "0398765432").name, std::nullopt) << "no file";
  EXPECT_FALSE(calllog::ReadEntryName(book, "0398765432").error);
  // The second entry is written with hyphens and is asked for by its digits alone: 03-9876-5432
  // must match 0398765432.
  testing_support::WriteBytes(book, Sjis("0311112222,佐藤\r\n03-9876-5432,鈴木医院\r\n"));
  EXPECT_EQ(calllog::ReadEntryName(book, "0398765432").name, Sjis("鈴木医院"));
  EXPECT_EQ(calllog::ReadEntryName(book, "0399999999").name, std::nullopt);
}

TEST(PhoneBookWriteFailures, AFolderThatIsGoneIsReportedAndMadeNoFile) {
  testing_support::TempDir dir;
  // The folder "gone" is not created, so the path fails at its parent and not at the file.
  const std::filesystem::path book = dir / "gone" / "teldic.txt";
  const StoredEntry stored = calllog::StoreEntry(book, "0398765432", Sjis("鈴木"));
  EXPECT_EQ(stored.outcome, Outcome::kFailed);
  // The error code is compared with a portable condition, so the system's own error number may
  // differ between platforms.
  EXPECT_EQ(stored.error, std::errc::no_such_file_or_directory) << stored.error.message();
  // StoreEntry creates a missing file but not a missing folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST(PhoneBookWriteFailures, AFolderInPlaceOfTheFileCannotBeRead) {
  testing_support::TempDir dir;
  // A folder with the book's name exists but cannot be read as a file. It must not be taken for a
  // missing book, which would lead to adding an entry.
  std::filesystem::create_directory(dir / "teldic.txt");
  const StoredEntry stored = calllog::StoreEntry(dir / "teldic.txt", "0398765432", Sjis("鈴木"));
  EXPECT_EQ(stored.outcome, Outcome::kFailed);
  EXPECT_TRUE(stored.error);
  // Unlike the missing file above, which gives no name and no error, this one must report an
  // error.
  EXPECT_TRUE(calllog::ReadEntryName(dir / "teldic.txt", "0398765432").error);
}

// The box names why the phone book could not be read in the read's own words
// (no access, another program holding it), never as a device error.
TEST(PhoneBookWriteFailures, AFileThatCannotBeReadGivesTheReadsReason) {
  testing_support::TempDir dir;
  const std::filesystem::path book = dir / "teldic.txt";
  std::filesystem::create_directory(book);
  // The expected reason comes from reading the same path directly, so the test does not depend on
  // which code the platform gives for a folder.
  const std::error_code reason = data_file::Read(book).error;
  // Without a reason here, the comparisons below could pass with two empty error codes.
  ASSERT_TRUE(reason);
  EXPECT_EQ(calllog::ReadEntryName(book, "0398765432").error, reason) << reason.message();
  EXPECT_EQ(calllog::StoreEntry(book, "0398765432", Sjis("鈴木")).error, reason) << reason.message();
}

}  // namespace
