// The program that makes a texts table into its header (tools/texts-header),
// run as the build runs it, on tables in a temporary folder: a table that
// breaks a rule writes nothing and names every row at fault with its line;
// a good one is read as editors write it, and its header is written again
// only when it would change, so that nothing is compiled again for nothing.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable; it is handed to the spawn below so that
// the maker runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The exit code stays -1 when the maker could not be started or was ended by a signal, so such a
// run matches neither the 0 nor the 1 the tests expect.
struct Made {
  int exit_code = -1;
  std::vector<std::string> errors;  // the lines of its standard error
};

// Runs the maker on `table` into header.h and header_by_name.h beside it.
Made MakeHeader(const TempDir& dir, const fs::path& table) {
  const std::string errors = (dir / "errors.txt").string();
  // The first entry is both the program to run and its argv[0]. The fourth and fifth come back in
  // the output, as the include line and the namespace of the by-name header; the last two are the
  // files to write.
  const std::vector<std::string> arguments = {TEXTS_HEADER_TOOL,          table.string(),
                                              "table.txt",                "test/texts.h",
                                              "test_texts",               (dir / "header.h").string(),
                                              (dir / "header_by_name.h").string()};
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the
  // spawn. The spawn takes non-const pointers, hence the cast, and finds the end of the list by
  // the null.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's standard error. Truncating keeps a second run in the same folder
  // from showing the lines of the first.
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Made made;
  // Without a child there is no process to wait for and no exit status to read.
  if (spawned != 0) return made;
  int status = 0;
  // The wait comes before the error file is read, as the child may still be writing to it until
  // then.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) made.exit_code = WEXITSTATUS(status);
  std::istringstream lines(testing_support::ReadBytes(errors));
  for (std::string line; std::getline(lines, line);) made.errors.push_back(line);
  return made;
}

// An error about a row begins with its line number, one about the whole table with a space: "
// error: the table has no texts" is expected as "<table>: error: the table has no texts".
struct Faulty {
  const char* what;
  const char* table;
  std::vector<std::string> errors;  // each after "<table>:"
  friend void PrintTo(const Faulty& f, std::ostream* os) { *os << f.what; }
};

class FaultyTable : public ::testing::TestWithParam<Faulty> {};

// The lists are compared whole, so a missing, additional or reordered message fails too. Good rows
// beside a faulty one do not get a header written either.
TEST_P(FaultyTable, WritesNothingAndNamesEveryRowAtFault) {
  TempDir dir;
  const fs::path table = dir / "texts.txt";
  testing_support::WriteBytes(table, GetParam().table);
  const Made made = MakeHeader(dir, table);
  EXPECT_EQ(made.exit_code, 1);
  std::vector<std::string> expected;
  for (const std::string& error : GetParam().errors) expected.push_back(table.string() + ":" + error);
  EXPECT_EQ(made.errors, expected);
  EXPECT_FALSE(fs::exists(dir / "header.h"));
  EXPECT_FALSE(fs::exists(dir / "header_by_name.h"));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FaultyTable,
    ::testing::Values(
        Faulty{"NoCp932Form", "kGood  着信\nkCafe  café\n",
               {"2: error: kCafe: the character é (U+00E9) has no CP932 form"}},
        Faulty{"EmojiWithoutCp932Form", "kSmile  笑😀\n",
               {"1: error: kSmile: the character 😀 (U+1F600) has no CP932 form"}},
        Faulty{"DuplicateName", "kTitle  着信\n\n# again\nkTitle  着信\n",
               {"4: error: kTitle is in the table already, on line 1"}},
        Faulty{"NameWithoutText", "kTitle\n", {"1: error: kTitle has no text; a row is a name, then spaces or tabs, then the text"}},
        Faulty{"NameWithSpacesOnly", "kTitle   \t\n",
               {"1: error: kTitle has no text; a row is a name, then spaces or tabs, then the text"}},
        Faulty{"NoCppName", "kTitle=着信\n",
               {"1: error: 'kTitle=着信' is no C++ name; a row is a name, then spaces or tabs, then the text"}},
        Faulty{"NameStartingWithADigit", "1kTitle  着信\n",
               {"1: error: '1kTitle' is no C++ name; a row is a name, then spaces or tabs, then the text"}},
        Faulty{"IndentedRow", "  kTitle  着信\n", {"1: error: a row begins with its name, not with a space or a tab"}},
        Faulty{"TextEndingInASpace", "kTitle  着信 \n",
               {"1: error: kTitle: the text ends in a space or a tab, which an editor drops unseen"}},
        Faulty{"TextEndingInATab", "kTitle  着信\t\n",
               {"1: error: kTitle: the text ends in a space or a tab, which an editor drops unseen"}},
        Faulty{"TabInsideTheText", "kTitle  着\t信\n", {"1: error: kTitle: the text holds a control character (U+0009)"}},
        Faulty{"TableSavedInShiftJis", "kTitle  \x92\x85\x90M\n",
               {"1: error: kTitle: the text is not UTF-8 (is the table saved in another encoding?)"}},
        Faulty{"TruncatedUtf8", "kTitle  着\xE4\xBF\n",
               {"1: error: kTitle: the text is not UTF-8 (is the table saved in another encoding?)"}},
        Faulty{"CommentsOnly", "# no texts\n\n", {" error: the table has no texts"}},
        Faulty{"SeveralFaults", "kA  a\nkB\nkA  b\nkC  é\nkD  d\n",
               {"2: error: kB has no text; a row is a name, then spaces or tabs, then the text",
                "3: error: kA is in the table already, on line 1",
                "4: error: kC: the character é (U+00E9) has no CP932 form"}}),
    [](const ::testing::TestParamInfo<Faulty>& info) { return std::string(info.param.what); });

// A table as an editor on Windows may save it: a byte order mark, CR LF
// line ends; the rows may be separated by tabs or spaces.
TEST(TextsHeader, ReadsATableAsEditorsWriteIt) {
  TempDir dir;
  const fs::path table = dir / "texts.txt";
  // The last row has no line end, and must be read all the same.
  testing_support::WriteBytes(table,
                              "\xEF\xBB\xBF# The table's own description.\r\n\r\nkTitle\t\t着信\r\n"
                              "# About the next text.\r\nkName    Yobelo\r\nkLast  終了");
  const Made made = MakeHeader(dir, table);
  ASSERT_EQ(made.exit_code, 0) << ::testing::PrintToString(made.errors);
  const std::string header = testing_support::ReadBytes(dir / "header.h");
  // The CP932 bytes are 92 85 90 4D, and 4D is written as its letter M. As M is no hexadecimal
  // digit, it cannot lengthen the escape before it.
  EXPECT_NE(header.find("inline constexpr std::string_view kTitle = \"\\x92\\x85\\x90M\";"), std::string::npos) << header;
  EXPECT_NE(header.find("inline constexpr std::string_view kName = \"Yobelo\";\n"), std::string::npos) << header;
  EXPECT_NE(header.find("inline constexpr std::string_view kLast = \"\\x8FI\\x97\\xB9\";"), std::string::npos) << header;
  // Only the comments after the first row are about the texts.
  EXPECT_NE(header.find("// About the next text.\n"), std::string::npos) << header;
  // The word stands only in the comment above the first row, so finding it would mean that comment
  // was copied.
  EXPECT_EQ(header.find("description"), std::string::npos) << header;
  EXPECT_EQ(header.find('\r'), std::string::npos);
  const std::string index = testing_support::ReadBytes(dir / "header_by_name.h");
  // The by-name header includes the other by the name given as an argument, not by the path it was
  // written to, and pairs each name with its constant.
  EXPECT_NE(index.find("#include \"test/texts.h\""), std::string::npos) << index;
  EXPECT_NE(index.find("{\"kLast\", test_texts::kLast}"), std::string::npos) << index;
}

TEST(TextsHeader, WritesTheHeaderAgainOnlyWhenItChanges) {
  TempDir dir;
  const fs::path table = dir / "texts.txt";
  testing_support::WriteBytes(table, "kTitle  着信\n");
  ASSERT_EQ(MakeHeader(dir, table).exit_code, 0);
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Set a day back, the times show a rewrite however soon the next run follows or however coarse
  // the file system's clock is.
  for (const char* made : {"header.h", "header_by_name.h"}) fs::last_write_time(dir / made, long_ago);

  // A run that finds nothing to change still succeeds.
  ASSERT_EQ(MakeHeader(dir, table).exit_code, 0);
  EXPECT_EQ(fs::last_write_time(dir / "header.h"), long_ago);
  EXPECT_EQ(fs::last_write_time(dir / "header_by_name.h"), long_ago);

  testing_support::WriteBytes(table, "kTitle  着信\nkEnd  終了\n");
  ASSERT_EQ(MakeHeader(dir, table).exit_code, 0);
  EXPECT_GT(fs::last_write_time(dir / "header.h"), long_ago);
  // The new time alone would not show that the added row reached the header.
  EXPECT_NE(testing_support::ReadBytes(dir / "header.h").find("kEnd"), std::string::npos);
}

}  // namespace
