// Both programs under Wine as the office sees them, with Japanese text in
// the call list, the menus and the dialog: the pictures of the README
// (build-win/ringdex-window-wine.png and ringcfg-window-wine.png, and at
// another dpi than 96 ringdex-window-wine-144dpi.png and so on). The
// prefix maps the Japanese faces to Noto Sans CJK JP; whether a character
// shows as an empty box is for a person to see on the picture.

#include "wine_program.h"
#include "window_image.h"

#include "support/screen_dpi.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using testing_support::Sjis;
using namespace wine_e2e;

namespace {

// The picture's file for the screen's dpi.
std::filesystem::path PictureFile(const std::string& name) {
  const UINT dpi = testing_support::ScreenDpi();
  return ScreenshotFile(dpi == 96 ? name + ".png" : name + "-" + std::to_string(dpi) + "dpi.png");
}

void ExpectAPictureOf(HWND window, const ImageFacts& image) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  EXPECT_EQ(image.width, bounds.right - bounds.left);
  EXPECT_EQ(image.height, bounds.bottom - bounds.top);
  // Text, frame and menu, not an empty or black rectangle.
  EXPECT_GT(image.colours, 8);
}

TEST(ScreenshotsUnderWine, LoggerWithCallsInItsList) {
  const LoggerFolders folders(RingdexExe());
  testing_support::WriteBytes(folders.History(),
                              Sjis("2005/06/10 09:12:40 0120-555-666\r\n"
                                   "2005/06/10 08:58:02 ----起動----\r\n"));
  testing_support::WriteBytes(folders.Work() / "teldic.txt",
                              Sjis("09012345678,山田商店\r\n0312345678,株式会社ヨベロ\r\n"));
  auto logger = folders.StartListening();
  folders.SendCall("0312345678/1");
  folders.SendCall("???");
  folders.SendCall("09012345678/5");
  ASSERT_TRUE(WaitUntil([&] { return FileLines(folders.History()).size() == 6; }));

  HWND window = folders.MainWindow(*logger);
  ExpectAPictureOf(window, SaveWindowImage(window, PictureFile("ringdex-window-wine")));
}

TEST(ScreenshotsUnderWine, SettingsEditorWithStoredSettings) {
  const testing_support::TempDir root;
  std::filesystem::create_directories(root / "program");
  std::filesystem::copy_file(RingcfgExe(), root / "program" / "ringcfg.exe");
  testing_support::WriteBytes(root / "program" / "ringdex.ini",
                              Sjis("[SYSTEM]\r\nSERVERPORT=5514\r\nDETECT=InComing Call from\r\n"
                                   "[DIC]\r\nDIR=\\\\server\\共有\\電話帳\r\n"));

  Process editor(root / "program" / "ringcfg.exe", root.path());
  HWND dialog = WaitForWindow(editor.Id(), L"RingdexForm", L"Yobelo設定プログラム");
  ASSERT_NE(dialog, nullptr);
  ExpectAPictureOf(dialog, SaveWindowImage(dialog, PictureFile("ringcfg-window-wine")));
}

}  // namespace
