// ringcfg.exe under Wine: the controls set as a user sets them, Japanese
// typed into the edit boxes, "設定保存" pressed; ringdex.ini then holds
// exactly the bytes the logger reads, in CP932 whatever code page Wine runs
// in, with the lines it did not write kept where they stood; the end of the
// session ends it, saving nothing.

#include "wine_program.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

using testing_support::ReadBytes;
using testing_support::Sjis;
using namespace wine_e2e;

namespace {

constexpr char kBefore[] =
    "; Yobelo\r\n"
    "[POS]\r\nT=10\r\nL=20\r\nH=300\r\nW=500\r\n"
    "[SYSTEM]\r\nSERVERPORT=514\r\nDETECT=Detect call at bri1 from\r\n"
    "[DIC]\r\nDIR=\r\nAUTOCPY=1\r\n"
    "[DEBUG]\r\nFLAG=0\r\n";

// ringcfg.exe copied into a program folder of its own with kBefore as its
// ringdex.ini, started in the folder above it, its dialog showing.
class RingcfgUnderWine : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "program");
    std::filesystem::copy_file(RingcfgExe(), root_ / "program" / "ringcfg.exe");
    testing_support::WriteBytes(settings_, kBefore);
    editor_ = std::make_unique<Process>(root_ / "program" / "ringcfg.exe", root_.path());
    dialog_ = WaitForWindow(editor_->Id(), L"RingdexForm", L"Yobelo設定プログラム");
    ASSERT_NE(dialog_, nullptr);
  }

  const testing_support::TempDir root_;
  const std::filesystem::path settings_ = root_ / "program" / "ringdex.ini";
  std::unique_ptr<Process> editor_;
  HWND dialog_ = nullptr;
};

TEST_F(RingcfgUnderWine, SavesTheControlsStateAsTheBytesOfRingdexIni) {
  const auto control = [&](std::wstring_view window_class, std::wstring_view caption) {
    HWND found = ChildWithText(dialog_, window_class, caption);
    EXPECT_NE(found, nullptr) << "a control of the dialog is missing";
    return found;
  };

  HWND other_phrase = control(L"Button", L"その他(下記入力)");
  HWND own_port = control(L"Button", L"指定");
  HWND master_folder = control(L"Button", L"フォルダ指定");
  ASSERT_TRUE(other_phrase && own_port && master_folder);
  Click(other_phrase);
  Type(SiblingOfClass(other_phrase, L"Edit"), L"着信あり from");
  Click(own_port);
  Type(SiblingOfClass(own_port, L"Edit"), L"0x208");
  Click(master_folder);
  Type(SiblingOfClass(master_folder, L"Edit"), L"C:\\電話帳\\共有");
  Click(control(L"Button", L"表示位置の初期化をします"));
  ClickAndGoOn(control(L"Button", L"設定保存"));

  const std::optional<Box> saved = WaitForBox(editor_->Id());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->caption, L"Yobelo設定プログラム");
  EXPECT_EQ(saved->text, L"設定を保存しました！！");
  PressOk(*saved);

  EXPECT_EQ(ReadBytes(settings_),
            "; Yobelo\r\n"
            "[POS]\r\nT=0\r\nL=0\r\nH=200\r\nW=400\r\n"
            "[SYSTEM]\r\nSERVERPORT=520\r\nDETECT=" + Sjis("着信あり from") + "\r\n"
            "[DIC]\r\nDIR=" + Sjis("C:\\電話帳\\共有") + "\r\nAUTOCPY=0\r\n"
            "[DEBUG]\r\nFLAG=0\r\n");

  // "終了" ends the editor without another word.
  ASSERT_TRUE(WaitUntil([&] { return !WaitForWindow(editor_->Id(), L"#32770", std::nullopt, 0ms); }));
  ClickAndGoOn(control(L"Button", L"終了"));
  EXPECT_EQ(editor_->WaitForExit(), 0u);
}

// An open editor does not keep the user from logging off: every window of
// it lets the session end, the editor then ends with it, and an edit that
// was not saved stays unsaved.
TEST_F(RingcfgUnderWine, EndOfTheSessionWhileOpenIsAgreedAndEndsTheEditorSavingNothing) {
  HWND reset = ChildWithText(dialog_, L"Button", L"表示位置の初期化をします");
  ASSERT_NE(reset, nullptr);
  Click(reset);  // an edit, never saved

  Process helper(EndSessionHelperExe(), root_.path(), std::to_wstring(editor_->Id()));
  EXPECT_EQ(helper.WaitForExit(), 1u) << "a window of the editor refused the end of the session";
  EXPECT_EQ(editor_->WaitForExit(), 0u) << "the editor did not end with the session";
  EXPECT_EQ(ReadBytes(settings_), kBefore);
}

}  // namespace
