// The dialog that adds a caller to the phone book, on the form layer: its
// texts and layout in the forms' font, centred on the screen, its keys, the
// read-only number and the name it gives.

#include "ringdex/phone_book_entry_form.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"
#include "support/designed_place.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using testing_support::Key;
using testing_support::PressKey;
using testing_support::Sjis;

// Drives the dialog for adding or renaming a caller through its real controls and checks its
// texts, layout, focus, keys and resulting name. The fixture gives each test an owner form and
// collects message boxes in a list. Modal tests post their actions before ShowModal, which returns
// only once the dialog is closed, so each posted action has to end by closing it. What can be seen
// only while the dialog is open is checked or stored inside that action.
class EntryFormTest : public ::testing::Test {
 protected:
  EntryFormTest() : owner_(TBorderStyle::SizeableNoIcons) {
    // The owner's middle is at (110, 85), so a dialog centred on its owner instead of the screen
    // would normally fail the centring test.
    owner_.SetBounds(10, 10, 200, 150);
    message_box::SetResponder([this](const message_box::Shown& shown) { boxes_.push_back(shown); });
  }
  // The responder holds this fixture's address and is set outside it, so it has to be removed
  // before boxes_ is gone.
  ~EntryFormTest() override { message_box::SetResponder(nullptr); }

  TForm owner_;
  std::vector<message_box::Shown> boxes_;
};

TEST_F(EntryFormTest, AddsOrRenamesWithTheNumberAsTheLineShowsIt) {
  // An empty name makes this the dialog for adding; a given name, as below, changes the caption
  // and fills the name box.
  TPhoneBookEntryForm add(&owner_, "0422-51-2345", "");
  EXPECT_EQ(add.Caption(), Sjis("電話帳に登録"));
  EXPECT_EQ(add.Label1->Caption(), Sjis("電話番号"));
  EXPECT_EQ(add.Label2->Caption(), Sjis("名前"));
  EXPECT_EQ(add.Edit1->Text(), "0422-51-2345");
  EXPECT_EQ(add.Edit2->Text(), "");
  EXPECT_EQ(add.OKButton->Caption(), "OK");
  EXPECT_EQ(add.CancelButton->Caption(), Sjis("キャンセル"));
  TPhoneBookEntryForm rename(&owner_, "03-9876-5432", Sjis("鈴木"));
  EXPECT_EQ(rename.Caption(), Sjis("電話帳の名前を変更"));
  EXPECT_EQ(rename.Edit2->Text(), Sjis("鈴木"));
}

TEST_F(EntryFormTest, LaysOutItsControlsInTheFormsFontAndCentresOnTheScreen) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  // Each place is left, top, width and height. The name box and the Cancel button both end at 309
  // (76 + 233 and 234 + 75), which leaves 12 of the client width of 321, the same as the left
  // margin.
  const std::tuple<const char*, TControl*, TRect> places[] = {
      {"Label1", form.Label1, {12, 15, 60, 12}},   {"Edit1", form.Edit1, {76, 11, 233, 20}},
      {"Label2", form.Label2, {12, 45, 60, 12}},   {"Edit2", form.Edit2, {76, 41, 233, 20}},
      {"OKButton", form.OKButton, {153, 72, 75, 25}}, {"CancelButton", form.CancelButton, {234, 72, 75, 25}},
  };
  for (const auto& [name, control, bounds] : places) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(testing_support::StandsAtDesignedPlace(*control, bounds));
    EXPECT_EQ(testing_support::FontHeight(*control), 12);
  }
  EXPECT_TRUE(testing_support::TextFitsWidth(*form.Label1));
  EXPECT_TRUE(testing_support::IsDefaultButton(*form.OKButton));
  application::Post([&] {
    const TRect frame = form.Bounds();
    const TPoint centre = testing_support::ScreenCentre();
    // Halving an odd width or height drops a half, so the centre may be off by one.
    EXPECT_LE(std::abs(frame.Left + frame.Width / 2 - centre.X), 1);
    EXPECT_LE(std::abs(frame.Top + frame.Height / 2 - centre.Y), 1);
    const testing_support::ClientSize client = testing_support::ClientSizeOf(form);
    EXPECT_EQ(client.Width, 321);
    EXPECT_EQ(client.Height, 105);
    form.CancelButton->Click();
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

// The number is there to read; what the user has come to type is the name.
TEST_F(EntryFormTest, TheNameBoxHasTheFocusWhenTheDialogOpens) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  // Stays null if the posted action never runs, and the last check then fails.
  const TControl* focused = nullptr;
  application::Post([&] {
    EXPECT_TRUE(testing_support::Activate(form));
    focused = testing_support::FocusedControl();
    form.CancelButton->Click();
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(focused, form.Edit2);
}

TEST_F(EntryFormTest, TheNumberCannotBeTypedOver) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  form.Show();
  testing_support::TypeText(*form.Edit1, "9");
  EXPECT_EQ(form.Edit1->Text(), "0422-51-2345");
  // Shows that typing does reach an ordinary box, so the unchanged number above is not just a
  // keystroke that went nowhere.
  testing_support::TypeText(*form.Edit2, "9");
  EXPECT_EQ(form.Edit2->Text(), "9");
}

TEST_F(EntryFormTest, EnterStoresTheNameWithFullWidthBlanks) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  application::Post([&] {
    // The blank is a half-width one. The lookup ends a name at white space but keeps a full-width
    // space, so without the change only 吉祥寺 would be found later.
    testing_support::EnterText(*form.Edit2, "吉祥寺 商会");
    PressKey(*form.Edit2, Key::Enter);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.Name(), Sjis("吉祥寺　商会"));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(EntryFormTest, AnEmptyNameIsRefusedAndEscapeCancels) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  bool open_after_ok = false;
  application::Post([&] {
    form.OKButton->Click();
    // Read here because by the time ShowModal returns, Escape has closed the dialog and set its
    // result.
    open_after_ok = form.Visible() && form.ModalResult() == mrNone;
    PressKey(*form.Edit2, Key::Escape);
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_TRUE(open_after_ok);
  // Stops the test before boxes_[0] is read from an empty list.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Sjis("名前を入力してください。"));
}

TEST_F(EntryFormTest, TheNameTakesAtMost200Bytes) {
  TPhoneBookEntryForm form(&owner_, "0422-51-2345", "");
  form.Show();
  std::string typed;
  // 山 takes two bytes in CP932, so 101 of them make 202 bytes and the last one must be turned away
  // whole. A limit counted in characters would let all of them in.
  for (int i = 0; i < 101; ++i) typed += "山";
  testing_support::TypeText(*form.Edit2, typed);
  EXPECT_EQ(form.Edit2->Text()->size(), 200u);
}

}  // namespace
