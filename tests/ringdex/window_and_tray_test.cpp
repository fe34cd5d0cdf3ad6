// Showing and hiding the list, the tray icon's mouse messages, and the desktop
// without a notification area (Qt's offscreen platform has none).

#include "logger_fixture.h"

#include "platform/forms/menu.h"
#include "platform/forms/tray_icon.h"
#include "support/form_driver.h"

#include <algorithm>
#include <optional>

using logger_testing::LoggerTest;
using testing_support::PopupOpenedBy;

namespace {

class TrayMessages : public LoggerTest {
 protected:
  void SetUp() override {
    WriteSettings();
    StartLogger();
  }
  void SendTrayMessage(int mouse_message, TPoint cursor = {}) {
    TMessage message{wm::kTrayIcon, TTrayIcon::kIdentifier, mouse_message, cursor, 0};
    form_->Dispatch(message);
    EXPECT_EQ(message.Result, 0);
  }
  // Where the tray's pop-up menu opened for a mouse message, if it did.
  std::optional<TPoint> PopupAfter(int mouse_message, TPoint cursor) {
    return PopupOpenedBy(*form_->PopupMenu1, [&] { SendTrayMessage(mouse_message, cursor); });
  }
};

TEST_F(TrayMessages, IconIsAddedAtStartWithTheProductTitle) {
  EXPECT_TRUE(form_->TrayIcon1->IsAdded());
  EXPECT_EQ(form_->TrayIcon1->Tip(), "Yobelo");
}

TEST_F(TrayMessages, LeftButtonShowsTheWindowAndRightButtonOpensThePopUpWhereItWentDown) {
  ASSERT_FALSE(form_->Visible());
  SendTrayMessage(wm::kLeftButtonDown);
  EXPECT_TRUE(form_->Visible());

  const std::optional<TPoint> opened = PopupAfter(wm::kRightButtonDown, {120, 90});
  ASSERT_TRUE(opened.has_value()) << "no pop-up menu";
  EXPECT_EQ(opened->X, 120);
  EXPECT_EQ(opened->Y, 90);
}

TEST_F(TrayMessages, OtherMouseMessagesChangeNothing) {
  for (int mouse_message : {512, 514, 515, 517, 519}) {  // move, releases, double click, middle
    SCOPED_TRACE(mouse_message);
    EXPECT_FALSE(PopupAfter(mouse_message, {10, 10}).has_value());
    EXPECT_FALSE(form_->Visible());
  }
}

TEST_F(TrayMessages, PopUpItemsShowTheListAndEndTheProgram) {
  form_->N11->Click();
  EXPECT_TRUE(form_->Visible());
  form_->N11->Click();  // visible already: nothing happens
  EXPECT_TRUE(form_->Visible());
  form_->N13->Click();
  EXPECT_EQ(end_requests_, 1);
}

TEST_F(LoggerTest, WithoutANotificationAreaTheListIsMinimisedAndThePopUpItemsAreOnTheMenuBar) {
  if (TTrayIcon::Available()) GTEST_SKIP() << "this desktop has a notification area";
  WriteSettings();
  TForm1& form = StartLogger();
  form.Show();

  const std::vector<TMenuItem*>& bar = form.MainMenu1->Items().Items();
  ASSERT_NE(form.BarShowItem(), nullptr);
  ASSERT_NE(form.BarEndItem(), nullptr);
  EXPECT_NE(std::find(bar.begin(), bar.end(), form.BarShowItem()), bar.end());
  EXPECT_NE(std::find(bar.begin(), bar.end(), form.BarEndItem()), bar.end());
  EXPECT_EQ(form.BarShowItem()->Caption(), form.N11->Caption());
  EXPECT_EQ(form.BarEndItem()->Caption(), form.N13->Caption());
  // Before the journal's item: where the bar is too narrow, the last item
  // goes aside, and the end of the program must not.
  EXPECT_EQ(bar, (std::vector<TMenuItem*>{form.N8, form.N1, form.N10, form.BarShowItem(), form.BarEndItem(),
                                          form.JournalItem}));
  // The taskbar button is then the way back to the window.
  EXPECT_TRUE(testing_support::HasTaskbarButton(form));

  form.N8->Click();
  EXPECT_TRUE(form.IsMinimized());
  form.BarShowItem()->Click();
  EXPECT_FALSE(form.IsMinimized());
  EXPECT_TRUE(form.Visible());
}

TEST_F(LoggerTest, WithANotificationAreaTheListHasNoTaskbarButtonAndTheBarNoPopUpItems) {
  if (!TTrayIcon::Available()) GTEST_SKIP() << "this desktop has no notification area";
  WriteSettings();
  TForm1& form = StartLogger();
  EXPECT_FALSE(testing_support::HasTaskbarButton(form));
  EXPECT_EQ(form.BarShowItem(), nullptr);
  EXPECT_EQ(form.BarEndItem(), nullptr);
  EXPECT_EQ(form.MainMenu1->Items().Items(), (std::vector<TMenuItem*>{form.N8, form.N1, form.N10, form.JournalItem}));

  form.Show();
  form.N8->Click();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.IsMinimized());
}

}  // namespace
