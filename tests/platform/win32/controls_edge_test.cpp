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

#include <cstdio>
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

namespace {

std::wstring MemoText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// The first `count` lines of "line 0000", "line 0001", ... as the control shows them.
std::wstring NumberedLines(int first, int count) {
  std::wstring text;
  for (int i = first; i < first + count; ++i) {
    wchar_t line[16];
    swprintf(line, 16, L"line %04d\r\n", i);
    text += line;
  }
  return text;
}

bool ScrolledToTheBottom(HWND window) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window, SB_VERT, &info);
  return info.nPos + static_cast<int>(info.nPage) > info.nMax;
}

}  // namespace

// A long history: the control takes the first thousand lines, and a thousand
// more each time the user scrolls to the bottom, without the view jumping to
// the new end (which would take the next thousand at once, and so on).
TEST(Win32Edge, CallListShowsMoreLinesEachTimeItIsScrolledToTheBottom) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("edge test");
  form.SetBounds(0, 0, 418, 180);
  auto* memo = new TMemo(&form);
  memo->SetAlign(TAlign::Client);
  form.Show();
  HWND window = FindWindowExW(FormWindow(), nullptr, L"Edit", nullptr);
  ASSERT_NE(window, nullptr);

  std::string history;
  for (int i = 0; i < 2500; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "line %04d\r\n", i);
    history += line;
  }
  memo->Lines().SetText(history);
  EXPECT_EQ(MemoText(window), NumberedLines(0, 1000));

  // The scroll bar's end; then the wheel, step by step, as a user turns it.
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(MemoText(window), NumberedLines(0, 2000));
  EXPECT_FALSE(ScrolledToTheBottom(window));
  for (int turns = 0; turns < 5000 && !ScrolledToTheBottom(window); ++turns) {
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  }
  EXPECT_EQ(MemoText(window), NumberedLines(0, 2500));

  // The call list's changes still reach the right lines: a call on top,
  // the trim at index 100, a line whose datagram held a line break.
  memo->Lines().Insert(0, "line 9999");
  memo->Lines().Delete(100);
  memo->Lines().Insert(0, "two\nparts\r");
  EXPECT_EQ(MemoText(window),
            L"two parts \r\nline 9999\r\n" + NumberedLines(0, 99) + NumberedLines(100, 2400));
}

TEST(Win32Edge, CallListWithEverythingShownShowsALineAddedAtTheEnd) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("edge test");
  auto* memo = new TMemo(&form);
  HWND window = FindWindowExW(FormWindow(), nullptr, L"Edit", nullptr);
  memo->Lines().SetText("a\r\nb\r\n");
  memo->Lines().Insert(2, "c");
  memo->Lines().Delete(0);
  memo->Lines().Delete(0);
  memo->Lines().Delete(0);
  memo->Lines().Insert(0, "d");
  EXPECT_EQ(MemoText(window), L"d\r\n");
}

// A history file without line breaks is one line of megabytes: the control
// shows its start and an ellipsis, the list keeps the whole line, and the
// lines after it still sit where they belong.
TEST(Win32Edge, CallListShowsTheStartOfALineOfMegabytes) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("edge test");
  form.SetBounds(0, 0, 418, 180);
  auto* memo = new TMemo(&form);
  memo->SetAlign(TAlign::Client);
  form.Show();
  HWND window = FindWindowExW(FormWindow(), nullptr, L"Edit", nullptr);
  ASSERT_NE(window, nullptr);
  const std::string line(std::size_t{3} << 20, '7');
  memo->Lines().SetText(line + "\r\nnext\r\n");
  memo->Lines().Insert(0, "call");
  memo->Lines().Delete(2);

  ASSERT_EQ(memo->Lines().Count(), 2u);
  EXPECT_TRUE(memo->Lines()[1] == line) << "the list lost bytes of the line";
  const std::wstring shown = MemoText(window);
  EXPECT_TRUE(shown == L"call\r\n" + std::wstring(TMemo::kMaxShownChars, L'7') + L"\u2026\r\n")
      << shown.size() << " characters shown";
}

// The system's group box paints only its frame and caption; the inside must
// still come out in the form's colour, not in whatever was there before.
TEST(Win32Edge, GroupBoxInsideIsPaintedInTheFormsColour) {
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("group paint test");
  form.SetBounds(0, 0, 240, 160);
  auto* box = new TGroupBox(&form, "box");
  box->SetBounds(8, 8, 200, 100);
  auto* choice = new TRadioButton(box, "choice");
  choice->SetBounds(8, 16, 80, 17);
  form.Show();
  HWND container = FindWindowExW(win32_testing::OurForm(L"group paint test"), nullptr, L"RingdexContainer", nullptr);
  ASSERT_NE(container, nullptr);
  HWND frame = FindWindowExW(container, nullptr, L"Button", L"box");
  ASSERT_NE(frame, nullptr);
  RedrawWindow(container, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  application::ProcessMessages();  // the paint and erase messages the redraw queued

  HDC dc = GetDC(frame);
  const COLORREF inside = GetPixel(dc, 150, 70);        // away from the frame and the radio button
  const COLORREF beside_choice = GetPixel(dc, 120, 24);  // on the radio button's row
  ReleaseDC(frame, dc);
  EXPECT_EQ(inside, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(beside_choice, GetSysColor(COLOR_BTNFACE));
}
