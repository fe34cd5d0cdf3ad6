// CP932 at the edge of the controls: what is shown is the text's UTF-16
// form, what comes back is the bytes; a value the user did not change keeps
// its bytes; typed characters without a CP932 form are refused. And the
// call list control shows its line list as it changes.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"

#include "win32_testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The control's window, found by its text as another program would.
std::wstring TextOfChild(HWND parent, int index) {
  HWND child = GetWindow(parent, GW_CHILD);
  for (int i = 0; child && i < index; ++i) child = GetWindow(child, GW_HWNDNEXT);
  wchar_t text[4096] = {};
  GetWindowTextW(child, text, 4096);
  return text;
}

HWND FormWindow() { return win32_testing::OurForm(L"edge test"); }

HWND EditWindow() { return FindWindowExW(FormWindow(), nullptr, L"Edit", nullptr); }

}  // namespace

TEST(Win32Edge, EditShowsUtf16AndGivesBackTheBytesItWasGiven) {
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("edge test");
  auto* edit = new TEdit(&form);
  // 0xED40 and 0xFA5C are two codes of one character (纊); the stored one stays.
  const std::string stored = "\xED\x40\x83t\x83H\x83\x8B\x83_";  // 纊フォルダ
  edit->SetText(stored);
  EXPECT_EQ(TextOfChild(FormWindow(), 0), L"\u7e8a\u30d5\u30a9\u30eb\u30c0");
  EXPECT_EQ(edit->Text(), stored);

  // Typed by the user: the CP932 form Windows gives for it.
  SetWindowTextW(EditWindow(), L"\u7e8a");
  EXPECT_EQ(edit->Text(), std::string("\xFA\x5C"));

  // A character CP932 lacks (한) cannot be stored; the messages show '?'.
  SetWindowTextW(EditWindow(), L"a\ud55c");
  EXPECT_EQ(edit->Text(), std::nullopt);
  EXPECT_EQ(edit->TextLossy(), "a?");
}

TEST(Win32Edge, EditWithAByteLimitTakesBackWhatGoesBeyondIt) {
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("edge test");
  auto* edit = new TEdit(&form);
  edit->SetMaxBytes(11);
  SetWindowTextW(EditWindow(), L"0312345678");
  EXPECT_EQ(edit->Text(), "0312345678");
  // Eleven characters but twelve bytes: the last text within the limit stays.
  SetWindowTextW(EditWindow(), L"0312345678\u3042");
  EXPECT_EQ(edit->Text(), "0312345678");
}

TEST(Win32Edge, RadioButtonsAreOneChoicePerParent) {
  TForm form(TBorderStyle::Dialog);
  auto* box1 = new TGroupBox(&form, "one");
  auto* box2 = new TGroupBox(&form, "two");
  auto* a = new TRadioButton(box1, "a");
  auto* b = new TRadioButton(box1, "b");
  auto* c = new TRadioButton(box2, "c");
  box1->SetBounds(0, 0, 100, 60);
  a->SetBounds(8, 16, 80, 17);
  a->SetChecked(true);
  c->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());
  // A click by the user does the same.
  HWND a_window = FindWindowExW(FindWindowExW(win32_testing::OurForm(nullptr), nullptr, L"RingdexContainer", nullptr), nullptr, L"Button", L"a");
  ASSERT_NE(a_window, nullptr);
  SendMessageW(a_window, BM_CLICK, 0, 0);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(c->Checked());
}

TEST(Win32Edge, CallListShowsItsLinesNewestOnTopAsTheyChange) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("edge test");
  auto* memo = new TMemo(&form);
  memo->SetAlign(TAlign::Client);
  HWND window = FindWindowExW(FormWindow(), nullptr, L"Edit", nullptr);
  ASSERT_NE(window, nullptr);
  const auto shown = [&] {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return std::wstring(text);
  };
  memo->Lines().SetText("old\r\n");
  // 山田 in CP932, then a withheld call.
  memo->Lines().Insert(0, "2005/06/10 14:03:27 \x8ER\x93" "c");
  memo->Lines().Insert(0, "second");
  EXPECT_EQ(shown(), L"second\r\n2005/06/10 14:03:27 \u5c71\u7530\r\nold\r\n");
  memo->Lines().Delete(1);
  EXPECT_EQ(shown(), L"second\r\nold\r\n");
  memo->Lines().Delete(5);  // no such line: nothing changes
  EXPECT_EQ(shown(), L"second\r\nold\r\n");
}
