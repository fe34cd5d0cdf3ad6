// Writing ringdex.ini: where a written key goes, what stays untouched, and
// how a write that cannot be carried out fails.

#include "common/ini_file.h"
#include "common/settings_folder.h"
#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/write_permission.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Writes `value` to section S, key K of `before` (no file when absent).
struct PlacementCase {
  const char* name;
  // No value means there is no file before the write, so the write has to create it.
  std::optional<std::string> before;
  // The whole file is compared, so a changed byte in a line that was not written fails the case
  // too.
  std::string after;
};

// Test names carry the case's name instead of a dump of its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class WritingKey : public testing::TestWithParam<PlacementCase> {};

TEST_P(WritingKey, PutsItWhereWindowsWould) {
  TempDir dir;
  if (GetParam().before) WriteBytes(dir / "ringdex.ini", *GetParam().before);
  settings::IniFile ini(dir / "ringdex.ini");
  ini.WriteString("S", "K", "v");
  EXPECT_EQ(ReadBytes(dir / "ringdex.ini"), GetParam().after);
}

// A new key goes after the last key line of its section, or right after the header if there is
// none; blank lines and comments that follow stay behind it. A key already there has its whole
// line replaced, so "  k = old value " becomes "K=v" with the name as the caller spelled it.
// Written lines end in CR LF even among LF lines, and a last line without an end gets one before
// anything is added after it.
std::vector<PlacementCase> PlacementCases() {
  return {
      {"FirstWriteCreatesTheFile", std::nullopt, "[S]\r\nK=v\r\n"},
      {"NewSectionGoesAtTheEnd", "[A]\r\nX=1\r\n", "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
      {"NewSectionAfterAnUnendedLastLine", "[A]\r\nX=1", "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
      {"NewKeyGoesAtTheEndOfItsSection", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n",
       "[S]\r\nA=1\r\nK=v\r\n[T]\r\nB=2\r\n"},
      {"NewKeyGoesBeforeBlankLinesAndCommentsThatEndTheSection",
       "[S]\r\nA=1\r\n; a=b\r\nB=2\r\n\r\n; the next one\r\n[T]\r\n",
       "[S]\r\nA=1\r\n; a=b\r\nB=2\r\nK=v\r\n\r\n; the next one\r\n[T]\r\n"},
      {"NewKeyInASectionWithoutKeysFollowsItsHeader", "[S]\r\n\r\n[T]\r\n",
       "[S]\r\nK=v\r\n\r\n[T]\r\n"},
      {"NewKeyAfterAnUnendedHeader", "[S]", "[S]\r\nK=v\r\n"},
      {"NewKeyGoesToTheSectionWhateverItsLetterCase", "[s]\r\nA=1\r\n",
       "[s]\r\nA=1\r\nK=v\r\n"},
      {"KeyWrittenAgainIsReplacedWhereItStands", "[S]\r\nA=1\r\n  k = old value \r\nB=2\r\n",
       "[S]\r\nA=1\r\nK=v\r\nB=2\r\n"},
      {"AnUnendedKeyLineGetsItsLineEnd", "[S]\r\nK=old", "[S]\r\nK=v\r\n"},
      {"LfLinesOfTheFileStayAsTheyAre", "[S]\nA=1\n[T]\nB=2\n", "[S]\nA=1\nK=v\r\n[T]\nB=2\n"},
      {"ACommentedKeyIsNotReplaced", "[S]\r\n;K=old\r\n", "[S]\r\nK=v\r\n;K=old\r\n"},
      {"TheKeyOfAnotherSectionIsNotReplaced", "[T]\r\nK=old\r\n", "[T]\r\nK=old\r\n[S]\r\nK=v\r\n"},
  };
}

INSTANTIATE_TEST_SUITE_P(IniFile, WritingKey, testing::ValuesIn(PlacementCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Each new key goes to the end of its section, so the lines stand in the order of the calls. The
// two extremes of the 32-bit range check that no digit or sign is lost.
TEST(IniFileWriting, IntegersAreWrittenAsPlainDecimal) {
  TempDir dir;
  settings::IniFile ini(dir / "ringdex.ini");
  ini.WriteInteger("POS", "T", -5);
  ini.WriteInteger("POS", "L", 0);
  ini.WriteInteger("POS", "H", 2147483647);
  ini.WriteInteger("POS", "W", -2147483647 - 1);
  EXPECT_EQ(ReadBytes(dir / "ringdex.ini"),
            "[POS]\r\nT=-5\r\nL=0\r\nH=2147483647\r\nW=-2147483648\r\n");
}

TEST(IniFileWriting, Cp932ValuesRoundTripByteForByte) {
  // ソ and 表 end in the byte of '\'; the half-width kana and ① are single
  // and special characters of code page 932.
  const std::vector<std::string> values = {
      Sjis("\\\\server\\共有\\ソフト\\表"),
      Sjis("ｲﾝｶﾐﾝｸﾞ ①②"),
      Sjis("着信 from"),
      "a=b; [c]",
      std::string("\x81\x5D\xEA\xA4"),  // ‐ and the last kanji of the JIS levels
  };
  TempDir dir;
  settings::IniFile ini(dir / "ringdex.ini");
  // Built up beside the writes: the first write creates the header, and each later key is appended
  // below the one before.
  std::string expected = "[DIC]\r\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string key = "K" + std::to_string(i);
    ini.WriteString("DIC", key, values[i]);
    expected += key + "=" + values[i] + "\r\n";
  }
  EXPECT_EQ(ReadBytes(dir / "ringdex.ini"), expected);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The values have no blanks or quotes at their ends, since a read would take those off and the
    // round trip would not be exact.
    EXPECT_EQ(ini.ReadString("DIC", "K" + std::to_string(i), ""), values[i]) << i;
  }
}

TEST(IniFileWriting, AHandEditedFileKeepsEveryUnknownByte) {
  const std::string before = "; " + Sjis("呼べ郎の設定") + "\r\n" +
                             "\r\n"
                             "[Other]\r\n"
                             "Name = \t'kept as is'  \r\n"
                             "[SYSTEM]\r\n"
                             "  ; port 514 is syslog\n"
                             "serverport = 520\r\n"
                             "\tNOTE=" + Sjis("注意") + "\r\n"
                             "garbage line without equals\r\n"
                             "\r\n"
                             "[LAST]\r\n"
                             "X=1";
  TempDir dir;
  WriteBytes(dir / "ringdex.ini", before);
  settings::IniFile ini(dir / "ringdex.ini");
  // The key is found as "serverport = 520" whatever its letter case, and that line is replaced
  // whole, including the blanks around the equals sign.
  ini.WriteInteger("SYSTEM", "SERVERPORT", 514);
  // DETECT is new, so it goes after NOTE, the last key line of the section. The garbage line has
  // no equals sign, does not count as a key, and ends up below it.
  ini.WriteString("SYSTEM", "DETECT", "InComing Call from");
  // The section is new and goes to the end, so "X=1" first gets the line end it lacked. An empty
  // value still writes the line "DIR=".
  ini.WriteString("DIC", "DIR", "");
  const std::string after = "; " + Sjis("呼べ郎の設定") + "\r\n" +
                            "\r\n"
                            "[Other]\r\n"
                            "Name = \t'kept as is'  \r\n"
                            "[SYSTEM]\r\n"
                            "  ; port 514 is syslog\n"
                            "SERVERPORT=514\r\n"
                            "\tNOTE=" + Sjis("注意") + "\r\n"
                            "DETECT=InComing Call from\r\n"
                            "garbage line without equals\r\n"
                            "\r\n"
                            "[LAST]\r\n"
                            "X=1\r\n"
                            "[DIC]\r\n"
                            "DIR=\r\n";
  EXPECT_EQ(ReadBytes(dir / "ringdex.ini"), after);
}

TEST(IniFileWriting, WritersAtTheSameMomentKeepEachOthersKeys) {
  TempDir dir;
  constexpr int kKeysPerWriter = 40;
  // Each thread has its own IniFile for the same path, so the writers cannot rely on state inside
  // one object to keep apart. The folder is captured by reference and must outlive both threads,
  // which the joins below ensure.
  auto writer = [&dir](std::string section) {
    settings::IniFile ini(dir / "ringdex.ini");
    // Each write must keep what the other thread has just written. Working from an older copy of
    // the file would drop a key, and the read below would then give -1.
    for (int i = 0; i < kKeysPerWriter; ++i) ini.WriteInteger(section, "K" + std::to_string(i), i);
  };
  std::thread a(writer, "A");
  std::thread b(writer, "B");
  a.join();
  b.join();
  settings::IniFile ini(dir / "ringdex.ini");
  for (const char* section : {"A", "B"}) {
    for (int i = 0; i < kKeysPerWriter; ++i) {
      EXPECT_EQ(ini.ReadInteger(section, "K" + std::to_string(i), -1), i) << section << i;
    }
  }
}

TEST(IniFileWriting, AFileInAMissingFolderFailsWithItsFullPath) {
  TempDir dir;
  // The folder "gone" is never created, so the write has no place for the file.
  const fs::path file = dir / "gone" / "ringdex.ini";
  settings::IniFile ini(file);
  try {
    ini.WriteString("SYSTEM", "DETECT", "x");
    // FAIL also leaves the test function, so a write that wrongly succeeds is reported once and
    // nothing after it runs.
    FAIL() << "the write went through";
  } catch (const settings::WriteError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + Sjis(" に書き込めません"));
    EXPECT_EQ(error_reason::KindOf(e.Reason()), error_reason::Kind::kFolderMissing) << e.Reason().message();
  }
}

TEST(SettingsFilePath, IsBesideTheExecutableWhateverTheCurrentFolder) {
  TempDir dir;
  // Declared after the folder, so it is destroyed first, before the folder it points to.
  testing_support::CurrentDirGuard elsewhere(dir.path());
  // Both sides are normalised, so two spellings of the same folder compare equal. The weak form is
  // used because ringdex.ini need not exist.
  EXPECT_EQ(fs::weakly_canonical(settings::SettingsFilePath()),
            fs::weakly_canonical(fs::path(SETTINGS_TESTS_BINARY_DIR) / "ringdex.ini"));
}

// A write that cannot be carried out: the exact message, the keys written
// before it still there for the readers, the file as it was, and no
// temporary file left.
struct FailureCase {
  const char* name;
  // Refuses writes to the file until the returned object goes.
  std::function<std::shared_ptr<void>(const fs::path& file)> refuse;
  // Whether the reason carried is the system's for that refusal.
  std::function<bool(const fs::path& file, const std::error_code& reason)> explains;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailingWrite : public testing::TestWithParam<FailureCase> {};

TEST_P(FailingWrite, ThrowsWithTheFullPathAndKeepsTheFile) {
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  settings::IniFile ini(file);
  // Written before the refusal starts, so there is an old file that the failed write could damage.
  ini.WriteString("SYSTEM", "DETECT", "InComing Call from");
  const std::string written = ReadBytes(file);
  {
    // The refusal lasts as long as this pointer. The inner block ends it before the final checks,
    // so those run on a file that is writable again.
    const std::shared_ptr<void> refusal = GetParam().refuse(file);
    try {
      ini.WriteInteger("SYSTEM", "SERVERPORT", 514);
      FAIL() << "the write went through";
    } catch (const settings::WriteError& e) {
      EXPECT_EQ(std::string(e.what()), cp932::FromPath(file) + Sjis(" に書き込めません"));
      // Checked while the refusal still holds, because a case may ask the system about the file
      // again to compare reasons.
      EXPECT_TRUE(GetParam().explains(file, e.Reason())) << e.Reason().message();
    }
    // Readers still see the old file meanwhile.
    EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", ""), "InComing Call from");
  }
  // Compared with the bytes saved before the refusal: the failed SERVERPORT write must leave no
  // trace.
  EXPECT_EQ(ReadBytes(file), written);
  EXPECT_EQ(testing_support::FolderEntries(dir.path()), std::vector<std::string>{"ringdex.ini"});
}

// The cases differ only in how writes are refused and which reason is expected; the test body is
// shared.
INSTANTIATE_TEST_SUITE_P(
    IniFile, FailingWrite,
    testing::Values(
        // Without any write permission: the read-only attribute of Windows,
        // which on Linux stops root too.
        FailureCase{"ToAReadOnlyFile",
                    [](const fs::path& file) {
                      // All three write bits are removed, since one that stayed would still count
                      // as a write permission.
                      fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                      fs::perm_options::remove);
                      // The pointer holds null, but a shared_ptr made with a deleter runs it even
                      // then, when the last copy goes. The path is captured by value because the
                      // deleter runs after this function has returned.
                      return std::shared_ptr<void>(nullptr, [file](void*) {
                        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
                      });
                    },
                    [](const fs::path& file, const std::error_code& reason) {
                      // The first test demands a real error: two codes that both mean success
                      // would compare equal and hide a missing reason.
                      return reason && reason == write_permission::ExistingFileRefusesWrites(file);
                    }},
        // On Linux a read-only folder holding a read-only file; on Windows
        // a file another program holds.
        FailureCase{"WhereTheSystemRefusesWrites",
                    [](const fs::path& file) {
                      // The cast to void keeps the shared ownership, so the WritesRefused object
                      // is still destroyed by its own destructor when the pointer goes.
                      return std::static_pointer_cast<void>(std::make_shared<testing_support::WritesRefused>(file));
                    },
                    [](const fs::path&, const std::error_code& reason) {
                      return testing_support::WritesRefused::Explains(reason);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileWriting, TheMessageNamesARelativeFileByItsFullPathInCp932) {
  TempDir dir;
  const std::string folder = Sjis("設定");
  fs::create_directory(dir.path() / cp932::ToPath(folder));
  testing_support::CurrentDirGuard here(dir.path() / cp932::ToPath(folder));
  // Given as a relative name on purpose: the message must still show the full path, which depends
  // on the current folder set above.
  settings::IniFile ini("ringdex.ini");
  // This write must come before the refusal, so that the second one meets a file that already
  // exists.
  ini.WriteString("SYSTEM", "DETECT", "x");
  const testing_support::WritesRefused refused(dir.path() / cp932::ToPath(folder) / "ringdex.ini");
  try {
    ini.WriteString("SYSTEM", "DETECT", "y");
    FAIL() << "the write went through";
  } catch (const settings::WriteError& e) {
    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    // The expected path is put together from its parts, with the folder name as the CP932 bytes it
    // was created from. A message in another encoding, or one that repeats the relative name,
    // would not match.
    EXPECT_EQ(std::string(e.what()), cp932::FromPath(dir.path()) + separator + folder + separator + "ringdex.ini" +
                                         Sjis(" に書き込めません"));
  }
}

}  // namespace
