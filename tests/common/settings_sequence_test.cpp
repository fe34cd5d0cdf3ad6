// What the logger and the editor read and write, and in which order.

#include "common/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDir;
using testing_support::WriteBytes;

class SettingsSequence : public testing::Test {
 protected:
  std::filesystem::path Path() const { return dir_ / "ringdex.ini"; }
  settings::IniFile File() const { return settings::IniFile(Path()); }

 private:
  TempDir dir_;
};

TEST_F(SettingsSequence, LoggerStartWithoutAFileGivesTheDefaults) {
  const settings::LoggerSettings s = settings::ReadLoggerSettings(File());
  EXPECT_EQ(s.bounds.top, 0);
  EXPECT_EQ(s.bounds.left, 0);
  EXPECT_EQ(s.bounds.height, 180);
  EXPECT_EQ(s.bounds.width, 418);
  EXPECT_EQ(s.master_dir, "");
  EXPECT_EQ(s.auto_copy, 0);
  EXPECT_EQ(s.debug_flag, 0);
  EXPECT_EQ(s.server_port, 514);
  EXPECT_EQ(s.detect_text, "Detect call at bri1 from");
  EXPECT_EQ(s.allow_from, "");
  EXPECT_FALSE(s.monitor_bounds.has_value());
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(SettingsSequence, LoggerStartReadsEveryKeyOfAHandWrittenFile) {
  WriteBytes(Path(),
             "[debug]\r\nflag=-1\r\n"
             "[SYSTEM]\r\nDETECT=\r\nSERVERPORT=0x208\r\nALLOWFROM= 192.168.1.1 \r\n"
             "[DIC]\r\nDIR=" + Sjis("\\\\nas\\電話帳") + "\r\nAUTOCPY=2\r\n"
             "[POS]\r\nW=640\r\nH=300\r\nL=-20\r\nT=15\r\n");
  const settings::LoggerSettings s = settings::ReadLoggerSettings(File());
  EXPECT_EQ(s.bounds.top, 15);
  EXPECT_EQ(s.bounds.left, -20);
  EXPECT_EQ(s.bounds.height, 300);
  EXPECT_EQ(s.bounds.width, 640);
  EXPECT_EQ(s.master_dir, Sjis("\\\\nas\\電話帳"));
  EXPECT_EQ(s.auto_copy, 2);
  EXPECT_EQ(s.debug_flag, -1);
  EXPECT_EQ(s.server_port, 520);
  EXPECT_EQ(s.detect_text, "");  // present but empty is not the default
  EXPECT_EQ(s.allow_from, "192.168.1.1");
}

TEST_F(SettingsSequence, EditorSaveThenLoggerExitWriteTheKeysInTheirOrder) {
  settings::IniFile file = File();
  // The editor: RT56v, the default port, no master phone book, no reset.
  settings::WriteDetect(file, settings::kRt56vPhrase);
  settings::WriteServerPort(file, 514);
  settings::WriteMasterDirAndAutoCopyOff(file, "");
  // The logger at its end.
  settings::WriteLoggerExit(file, {.top = 120, .left = 200, .height = 180, .width = 418}, 0);

  EXPECT_EQ(ReadBytes(Path()),
            "[SYSTEM]\r\nDETECT=InComing Call from\r\nSERVERPORT=514\r\n"
            "[DIC]\r\nDIR=\r\nAUTOCPY=0\r\n"
            "[POS]\r\nT=120\r\nL=200\r\nH=180\r\nW=418\r\n");
}

struct MonitorBoundsCase {
  const char* name;
  std::string ini;
  std::optional<settings::WindowBounds> bounds;
};

void PrintTo(const MonitorBoundsCase& c, std::ostream* os) { *os << c.name; }

class MonitorBounds : public SettingsSequence, public testing::WithParamInterface<MonitorBoundsCase> {};

// The monitor's window is remembered only where the file has its size;
// otherwise it is centred.
TEST_P(MonitorBounds, AreReadWhereTheFileHasAWidthAndAHeight) {
  WriteBytes(Path(), GetParam().ini);
  const std::optional<settings::WindowBounds> read = settings::ReadLoggerSettings(File()).monitor_bounds;
  ASSERT_EQ(read.has_value(), GetParam().bounds.has_value());
  if (!read) return;
  EXPECT_EQ(read->top, GetParam().bounds->top);
  EXPECT_EQ(read->left, GetParam().bounds->left);
  EXPECT_EQ(read->height, GetParam().bounds->height);
  EXPECT_EQ(read->width, GetParam().bounds->width);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MonitorBounds,
    testing::ValuesIn(std::vector<MonitorBoundsCase>{
        {"AllFour", "[MONITOR]\r\nT=-5\r\nL=700\r\nH=440\r\nW=660\r\n",
         settings::WindowBounds{.top = -5, .left = 700, .height = 440, .width = 660}},
        {"NoSection", "[POS]\r\nT=1\r\nL=2\r\nH=3\r\nW=4\r\n", std::nullopt},
        {"PlaceWithoutSize", "[MONITOR]\r\nT=10\r\nL=20\r\n", std::nullopt},
        {"ZeroWidth", "[MONITOR]\r\nT=10\r\nL=20\r\nH=440\r\nW=0\r\n", std::nullopt},
        {"NegativeHeight", "[MONITOR]\r\nT=10\r\nL=20\r\nH=-1\r\nW=660\r\n", std::nullopt},
    }),
    [](const testing::TestParamInfo<MonitorBoundsCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsSequence, LoggerExitWritesTheMonitorAfterTheRestOnlyOnceItWasShown) {
  WriteBytes(Path(), "[MONITOR]\r\nT=1\r\nL=2\r\nH=3\r\nW=4\r\n");
  settings::IniFile file = File();
  settings::WriteLoggerExit(file, {.top = 120, .left = 200, .height = 180, .width = 418}, 1);
  EXPECT_EQ(ReadBytes(Path()),
            "[MONITOR]\r\nT=1\r\nL=2\r\nH=3\r\nW=4\r\n"
            "[POS]\r\nT=120\r\nL=200\r\nH=180\r\nW=418\r\n"
            "[DIC]\r\nAUTOCPY=1\r\n");

  WriteBytes(Path(), "");
  settings::IniFile fresh = File();
  settings::WriteLoggerExit(fresh, {.top = 120, .left = 200, .height = 180, .width = 418}, 0,
                            settings::WindowBounds{.top = 30, .left = 40, .height = 440, .width = 660});
  EXPECT_EQ(ReadBytes(Path()),
            "[POS]\r\nT=120\r\nL=200\r\nH=180\r\nW=418\r\n"
            "[DIC]\r\nAUTOCPY=0\r\n"
            "[MONITOR]\r\nT=30\r\nL=40\r\nH=440\r\nW=660\r\n");
}

TEST_F(SettingsSequence, EditorResetWrites200By400NotTheLoggerDefaults) {
  settings::IniFile file = File();
  settings::WriteWindowReset(file);
  EXPECT_EQ(ReadBytes(Path()), "[POS]\r\nT=0\r\nL=0\r\nH=200\r\nW=400\r\n");
}

TEST_F(SettingsSequence, EditorOpenReadsItsThreeKeys) {
  WriteBytes(Path(),
             "[SYSTEM]\r\nDETECT=  InComing Call from \r\n"
             "[DIC]\r\nDIR=\"" + Sjis("Ｄ:\\マスター") + "\"\r\n");
  const settings::EditorSettings s = settings::ReadEditorSettings(File());
  EXPECT_EQ(s.detect_text, "InComing Call from");
  EXPECT_EQ(s.server_port, 514);
  EXPECT_EQ(s.master_dir, Sjis("Ｄ:\\マスター"));
}

TEST_F(SettingsSequence, BothProgramsTouchOnlyTheirOwnKeysOfAnEditedFile) {
  const std::string before =
      "; " + Sjis("手で書いた設定") + "\r\n"
      "[SYSTEM]\r\nDETECT=My Router\r\nSERVERPORT=5140\r\nALLOWFROM=10.0.0.1\r\n\r\n"
      "[DIC]\r\nAUTOCPY=1\r\nDIR=" + Sjis("共有") + "\r\n\r\n"
      "[DEBUG]\r\nFLAG=1\r\n\r\n"
      "[POS]\r\nT=1\r\nL=2\r\nH=3\r\nW=4\r\n";
  WriteBytes(Path(), before);
  settings::IniFile file = File();

  settings::WriteLoggerExit(file, {.top = 10, .left = 20, .height = 30, .width = 40}, 0);
  EXPECT_EQ(ReadBytes(Path()),
            "; " + Sjis("手で書いた設定") + "\r\n"
            "[SYSTEM]\r\nDETECT=My Router\r\nSERVERPORT=5140\r\nALLOWFROM=10.0.0.1\r\n\r\n"
            "[DIC]\r\nAUTOCPY=0\r\nDIR=" + Sjis("共有") + "\r\n\r\n"
            "[DEBUG]\r\nFLAG=1\r\n\r\n"
            "[POS]\r\nT=10\r\nL=20\r\nH=30\r\nW=40\r\n");

  settings::WriteWindowReset(file);
  settings::WriteDetect(file, settings::kRtx1000Phrase);
  settings::WriteServerPort(file, 514);
  settings::WriteMasterDirAndAutoCopyOff(file, Sjis("新しい共有"));
  EXPECT_EQ(ReadBytes(Path()),
            "; " + Sjis("手で書いた設定") + "\r\n"
            "[SYSTEM]\r\nDETECT=Detect call at bri1 from\r\nSERVERPORT=514\r\nALLOWFROM=10.0.0.1\r\n\r\n"
            "[DIC]\r\nAUTOCPY=0\r\nDIR=" + Sjis("新しい共有") + "\r\n\r\n"
            "[DEBUG]\r\nFLAG=1\r\n\r\n"
            "[POS]\r\nT=0\r\nL=0\r\nH=200\r\nW=400\r\n");
}

// The journal window's place: its own section after the rest, read with
// its defaults until it has been written once, and written again in place.
TEST_F(SettingsSequence, JournalWindowKeepsItsPlaceInASectionOfItsOwn) {
  const settings::WindowBounds defaults = settings::ReadJournalBounds(File());
  EXPECT_EQ(defaults.top, 60);
  EXPECT_EQ(defaults.left, 60);
  EXPECT_EQ(defaults.height, 420);
  EXPECT_EQ(defaults.width, 640);

  settings::IniFile file = File();
  settings::WriteLoggerExit(file, {.top = 1, .left = 2, .height = 180, .width = 418}, 0);
  settings::WriteJournalBounds(file, {.top = 30, .left = 40, .height = 500, .width = 700});
  EXPECT_EQ(ReadBytes(Path()),
            "[POS]\r\nT=1\r\nL=2\r\nH=180\r\nW=418\r\n[DIC]\r\nAUTOCPY=0\r\n"
            "[JOURNAL]\r\nT=30\r\nL=40\r\nH=500\r\nW=700\r\n");
  const settings::WindowBounds read = settings::ReadJournalBounds(File());
  EXPECT_EQ(read.top, 30);
  EXPECT_EQ(read.left, 40);
  EXPECT_EQ(read.height, 500);
  EXPECT_EQ(read.width, 700);

  settings::WriteLoggerExit(file, {.top = 1, .left = 2, .height = 180, .width = 418}, 1);
  settings::WriteJournalBounds(file, {.top = -5, .left = 0, .height = 300, .width = 400});
  EXPECT_EQ(ReadBytes(Path()),
            "[POS]\r\nT=1\r\nL=2\r\nH=180\r\nW=418\r\n[DIC]\r\nAUTOCPY=1\r\n"
            "[JOURNAL]\r\nT=-5\r\nL=0\r\nH=300\r\nW=400\r\n");
}

}  // namespace
