// Messages from outside reach the right handler: the end of the session and
// the tray's callback the form's message map, a menu command its item, a
// close request the form's OnClose; the handlers' answers go back to Windows.

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/forms/message_box.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <vector>

namespace {

class RecordingForm : public TForm {
 public:
  RecordingForm() : TForm(TBorderStyle::SizeableNoIcons) {}
  void Dispatch(TMessage& message) override {
    seen.push_back(message);
    if (message.Msg == wm::kQueryEndSession) message.Result = answer;
  }
  std::vector<TMessage> seen;
  std::intptr_t answer = 0;
};

// Found as another program finds it: by its caption.
HWND WindowOf(const TForm&) {
  return win32_testing::OurForm(L"routing test");
}

}  // namespace

TEST(MessageRouting, EndOfSessionQueryIsAnsweredWithTheMessageMapsResult) {
  RecordingForm form;
  form.SetCaption("routing test");
  HWND hwnd = WindowOf(form);
  ASSERT_NE(hwnd, nullptr);

  form.answer = 0;
  EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  form.answer = 1;
  EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), 1);
  SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);

  ASSERT_EQ(form.seen.size(), 3u);
  EXPECT_EQ(form.seen[0].Msg, wm::kQueryEndSession);
  EXPECT_EQ(form.seen[0].LParam, static_cast<std::intptr_t>(ENDSESSION_LOGOFF));
  EXPECT_EQ(form.seen[2].Msg, wm::kEndSession);
  EXPECT_EQ(form.seen[2].WParam, 1);
}

// What Windows hears from a form that keeps nothing: a dialog shown modally
// over another lets the session end.
TEST(MessageRouting, EndOfSessionQueryIsAgreedByAModalFormWithoutAMessageMapOfItsOwn) {
  TForm owner(TBorderStyle::SizeableNoIcons);
  TForm box(TBorderStyle::Dialog, &owner);
  box.SetCaption("routing test");
  LRESULT answer = -1;
  application::Post([&] {
    answer = SendMessageW(WindowOf(box), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    box.SetModalResult(mrOk);
  });
  EXPECT_EQ(box.ShowModal(), mrOk);
  EXPECT_EQ(answer, 1);
}

TEST(MessageRouting, TrayCallbackCarriesTheMouseMessageAndTheCursor) {
  RecordingForm form;
  form.SetCaption("routing test");
  HWND hwnd = WindowOf(form);
  SetCursorPos(123, 45);
  // As the shell posts it: identifier 100 and the mouse message.
  PostMessageW(hwnd, 1025, 100, WM_RBUTTONDOWN);
  ASSERT_TRUE(win32_testing::PumpUntil([&] { return !form.seen.empty(); }));
  EXPECT_EQ(form.seen[0].Msg, 1025u);
  EXPECT_EQ(form.seen[0].WParam, 100);
  EXPECT_EQ(form.seen[0].LParam, 516);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(form.seen[0].Cursor.X, cursor.x);
  EXPECT_EQ(form.seen[0].Cursor.Y, cursor.y);
}

TEST(MessageRouting, MenuCommandReachesItsItemAndLeavesTheCheckMarkToTheHandler) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("routing test");
  auto* menu = new TMainMenu(&form);
  TMenuItem* settings = menu->Add("Settings");
  TMenuItem* toggle = settings->Add("Toggle");
  TMenuItem* other = settings->Add("Other");
  int toggles = 0, others = 0;
  toggle->OnClick = [&] { ++toggles; };
  other->OnClick = [&] { ++others; };
  toggle->SetChecked(true);

  // The command identifier as the menu bar holds it.
  HMENU bar = GetMenu(WindowOf(form));
  ASSERT_NE(bar, nullptr);
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_NE(sub, nullptr);
  const UINT id = GetMenuItemID(sub, 0);
  EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

  SendMessageW(WindowOf(form), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(toggle->Checked());  // only the handler turns it

  // A disabled submenu is grey on the bar, and its items cannot be chosen.
  settings->SetEnabled(false);
  bar = GetMenu(WindowOf(form));
  EXPECT_NE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  SendMessageW(WindowOf(form), WM_COMMAND, MAKEWPARAM(GetMenuItemID(GetSubMenu(bar, 0), 1), 0), 0);
  EXPECT_EQ(others, 0);
}

TEST(MessageRouting, CloseRequestGoesThroughOnCloseWhichMayTurnItIntoAHide) {
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("routing test");
  form.Show();
  int requests = 0;
  form.OnClose = [&](TCloseAction& action) {
    ++requests;
    action = TCloseAction::Hide;
  };
  SendMessageW(WindowOf(form), WM_CLOSE, 0, 0);
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_NE(WindowOf(form), nullptr);  // hidden, not gone
}

TEST(MessageRouting, ErrorInAHandlerIsReportedAndTheLoopGoesOn) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("routing test");
  auto* menu = new TMainMenu(&form);
  TMenuItem* item = menu->Add("Fail");
  item->OnClick = [] { throw std::runtime_error("broken"); };
  std::vector<message_box::Shown> boxes;
  message_box::SetResponder([&](const message_box::Shown& shown) { boxes.push_back(shown); });
  application::SetTitle("Yobelo");
  SendMessageW(WindowOf(form), WM_COMMAND, MAKEWPARAM(GetMenuItemID(GetMenu(WindowOf(form)), 0), 0), 0);
  message_box::SetResponder({});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Yobelo");
  EXPECT_EQ(boxes[0].text, "broken.");
  EXPECT_EQ(boxes[0].icon, message_box::Icon::Error);
}

// The notice that does not wait (the port that could not be opened): the
// box shows, the caller has gone on, and the program's own message loop is
// not the box's.
TEST(MessageRouting, ModelessBoxShowsWhileTheCallerGoesOn) {
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("routing test");
  form.Show();
  // UDPポート 514 を開けません.
  message_box::ShowModeless("modeless test", "UDP\x83|\x81[\x83g 514 \x82\xf0\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1.",
                            message_box::Icon::Error);
  // The box is made on its own thread: its window comes first, its text a moment later.
  HWND box = nullptr;
  const auto box_with_its_text = [&] {
    box = FindWindowW(L"#32770", L"modeless test");
    return box && FindWindowExW(box, nullptr, L"Static",
                                L"UDP\u30dd\u30fc\u30c8 514 \u3092\u958b\u3051\u307e\u305b\u3093.");
  };
  ASSERT_TRUE(win32_testing::PumpUntil(box_with_its_text));
  EXPECT_NE(GetWindowThreadProcessId(box, nullptr), GetCurrentThreadId());
  EXPECT_TRUE(IsWindowEnabled(WindowOf(form)));

  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(win32_testing::PumpUntil([&] { return !IsWindow(box); }));
}
