// The built programs on the prefix's screen, at 96 dpi and at 144 (150 %
// scaling), as a laptop in the office has it: the windows are their designed
// size times the dpi, and the logger's window, put where [POS] says, stands
// on the very same pixels after a restart, its bounds saved as they were read.

#include "wine_program.h"

#include "support/screen_dpi.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using testing_support::ReadBytes;
using testing_support::WriteBytes;
using namespace wine_e2e;

namespace {

using testing_support::Scaled;
using testing_support::ScreenDpi;

struct Frame {
  LONG left, top, width, height;
  friend bool operator==(const Frame&, const Frame&) = default;
};

std::ostream& operator<<(std::ostream& out, const Frame& frame) {
  return out << frame.left << "," << frame.top << " " << frame.width << "x" << frame.height;
}

Frame FrameOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Starts the logger, takes its window's frame, and ends it as Windows does
// at log-off.
Frame RunAndEnd(const LoggerFolders& folders) {
  auto logger = folders.StartListening();
  const Frame frame = FrameOf(folders.MainWindow(*logger));
  Process helper(EndSessionHelperExe(), folders.Work(), std::to_wstring(logger->Id()));
  EXPECT_EQ(helper.WaitForExit(), 1u) << "the logger did not agree to the end of the session";
  EXPECT_EQ(logger->WaitForExit(), 0u);
  return frame;
}

}  // namespace

TEST(HighDpiUnderWine, TheScreenHasTheDpiThePrefixWasMadeFor) {
  EXPECT_TRUE(testing_support::ScreenHasTheDpiAskedFor());
}

// Odd numbers, so that at 150 % every one of them falls on a half pixel.
TEST(HighDpiUnderWine, LoggerWindowStandsOnTheSamePixelsAfterARestart) {
  const UINT dpi = ScreenDpi();
  const LoggerFolders folders(RingdexExe());
  const std::string settings =
      "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) + "\r\n[POS]\r\nT=37\r\nL=53\r\nH=181\r\nW=419\r\n";
  WriteBytes(folders.Settings(), settings);

  const Frame first = RunAndEnd(folders);
  EXPECT_EQ(first, (Frame{Scaled(53, dpi), Scaled(37, dpi), Scaled(419, dpi), Scaled(181, dpi)}));
  EXPECT_EQ(ReadBytes(folders.Settings()), settings + "[DIC]\r\nAUTOCPY=0\r\n") << "the bounds saved are the ones read";

  const Frame second = RunAndEnd(folders);
  EXPECT_EQ(second, first);
}

TEST(HighDpiUnderWine, SettingsEditorIsItsDesignedSizeTimesTheDpi) {
  const UINT dpi = ScreenDpi();
  const testing_support::TempDir root;
  std::filesystem::create_directories(root / "program");
  std::filesystem::copy_file(RingcfgExe(), root / "program" / "ringcfg.exe");
  Process editor(root / "program" / "ringcfg.exe", root.path());
  HWND dialog = WaitForWindow(editor.Id(), L"RingdexForm", L"Yobelo設定プログラム");
  ASSERT_NE(dialog, nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, Scaled(560, dpi));
  EXPECT_EQ(client.bottom, Scaled(463, dpi));
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(editor.WaitForExit());
}
