// Real numbers of every kind through the built logger with the area-code file
// it ships with (build/bin/shigai.txt): each call's line in history.txt, byte
// for byte after its time, is the number as Japan writes it and, for a caller
// the phone book does not name, the note of its area.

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

struct AreaCall {
  const char* name;
  std::string reported;  // the number as the router reports it
  std::string line;      // the call line after its 20 bytes of date and time (UTF-8 here)
};

void PrintTo(const AreaCall& c, std::ostream* os) { *os << c.name; }

// A phone book that names one caller, so that one line shows a name instead of a note.
const std::string kPhoneBook = Sjis("0662345678,山田商店\r\n");

const std::vector<AreaCall> kAreaCalls = {
    {"TwoDigitCode", "0312345678", "03-1234-5678 >固定電話 東京局"},
    {"ThreeDigitCode", "0112345678", "011-234-5678 >固定電話 札幌局"},
    {"FourDigitCode", "0466221234", "0466-22-1234 >固定電話 藤沢局"},
    {"FourDigitCodeBeforeTheThreeDigitCodeThatBeginsIt", "0422512345",
     "0422-51-2345 >固定電話 武蔵野三鷹・国分寺局"},
    {"FiveDigitCode", "0126712345", "01267-1-2345 >固定電話 岩見沢局"},
    {"CodeSharedByManyPlaces", "0425221234", "042-522-1234 >固定電話 所沢・国分寺・立川ほか局"},
    // 04-2922 shares its first digits with 042: the record of 042 fits more
    // numbers, so this one keeps that split and a note that names its place.
    {"RangeWhoseCodeLengthTheFormatCannotGive", "0429221234",
     "042-922-1234 >固定電話 所沢・国分寺・立川ほか局"},
    {"NavigationDialNumber", "0570123456", "0570-123-456 >全国 ナビダイヤル局"},
    {"PremiumRateNumber", "0990123456", "0990-123-456 >全国 ダイヤルQ2局"},
    {"PagerNumber", "02012345678", "020-1234-5678 >全国 無線呼出し局"},
    {"MobileNumberWithTheRoutersSuffix", "09012345678/1", "090-1234-5678"},
    {"FreeDialNumber", "0120123456", "0120-123-456"},
    {"FreeDialNumberOn0800", "08001234567", "0800-123-4567"},
    // Grouped by the logger's own rule; its own record keeps Osaka's note (06) off.
    {"NumberOf060NamesItsKindAndNotOsaka", "06012345678", "060-1234-5678 >全国 FMC局"},
    {"CallerInThePhoneBookGetsANameAndNoNote", "0662345678", "山田商店 06-6234-5678"},
};

class ShippedAreaCodeFile : public testing::TestWithParam<AreaCall> {};

TEST_P(ShippedAreaCodeFile, WritesTheCallLineAsJapanWritesTheNumber) {
  const AreaCall& call = GetParam();
  const RingdexFolders folders;
  std::filesystem::copy_file(SHIPPED_AREA_CODE_FILE, folders.Work() / "shigai.txt");
  testing_support::WriteBytes(folders.Work() / "teldic.txt", kPhoneBook);
  auto process = folders.StartListening();

  folders.SendCall(call.reported);
  // The history's newest line is the call's, above the start marker.
  ASSERT_TRUE(WaitUntil([&] { return FileLines(folders.History()).size() == 2; }))
      << process->readAllStandardError().toStdString();
  process->terminate();
  ASSERT_TRUE(process->waitForFinished());

  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_GE(history.size(), 2u);
  const std::string& line = history[history.size() - 2];
  ASSERT_GT(line.size(), 20u) << line;
  EXPECT_EQ(line.substr(20), Sjis(call.line));
}

INSTANTIATE_TEST_SUITE_P(RealNumbers, ShippedAreaCodeFile, testing::ValuesIn(kAreaCalls),
                         [](const testing::TestParamInfo<AreaCall>& info) { return std::string(info.param.name); });

}  // namespace
