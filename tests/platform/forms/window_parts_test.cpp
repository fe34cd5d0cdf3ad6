// What a window of its own is made of, with the toolkit of the build: an
// edit box that reports the user's changes, radio buttons that report the
// user's choice, controls aligned at the top over the client control as the
// window's size changes, a menu item inserted in its place, and the test
// seam of opening a file in its default program.

#include "platform/forms/controls.h"
#include "platform/forms/document_opener.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/forms/menu.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Sjis;

class EditChange : public ::testing::Test {
 protected:
  EditChange() : form_(TBorderStyle::Sizeable) {
    edit_ = new TEdit(&form_);
    edit_->SetBounds(8, 8, 120, 20);
    edit_->OnChange = [this] { changes_.push_back(testing_support::ShownText(*edit_)); };
    form_.Show();
  }
  TForm form_;
  TEdit* edit_;
  std::vector<std::string> changes_;
};

TEST_F(EditChange, IsToldForEveryChangeByTheUserAndNotForTheProgramsText) {
  edit_->SetText(Sjis("山田"));
  EXPECT_TRUE(changes_.empty()) << "SetText is no change by the user";
  testing_support::EnterText(*edit_, "03");
  testing_support::TypeText(*edit_, "1");
  EXPECT_EQ(changes_, (std::vector<std::string>{"03", "031"}));
  EXPECT_EQ(edit_->Text(), "031");
}

TEST_F(EditChange, ThatTheBoxRefusesIsNoChange) {
  edit_->SetMaxBytes(4);
  testing_support::EnterText(*edit_, "0312");
  testing_support::TypeText(*edit_, "3");
  EXPECT_EQ(changes_, (std::vector<std::string>{"0312"}));
  EXPECT_EQ(testing_support::ShownText(*edit_), "0312");
}

TEST(RadioButtonClick, ChecksItClearsTheOthersAndIsTold) {
  TForm form(TBorderStyle::Sizeable);
  auto* first = new TRadioButton(&form, Sjis("今日"));
  auto* second = new TRadioButton(&form, Sjis("すべて"));
  first->SetBounds(8, 8, 80, 20);
  second->SetBounds(100, 8, 80, 20);
  std::vector<std::string> clicked;
  first->OnClick = [&] { clicked.push_back("first"); };
  second->OnClick = [&] { clicked.push_back("second"); };
  form.Show();

  second->SetChecked(true);
  EXPECT_TRUE(clicked.empty()) << "the program's choice is no click";
  testing_support::ClickControl(*first);
  EXPECT_TRUE(first->Checked());
  EXPECT_FALSE(second->Checked());
  second->Click();
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  EXPECT_EQ(clicked, (std::vector<std::string>{"first", "second"}));
}

// The journal window: its bar of controls at the top, its table under it,
// both following the window's size.
TEST(TopAlign, StandsOverTheParentsWidthAboveTheClientControl) {
  TForm form(TBorderStyle::Sizeable);
  form.SetClientSize(400, 300);
  auto* bar = new TPanel(&form);
  bar->SetBounds(0, 0, 10, 40);
  bar->SetAlign(TAlign::Top);
  auto* second_bar = new TPanel(&form);
  second_bar->SetBounds(0, 0, 10, 24);
  second_bar->SetAlign(TAlign::Top);
  auto* list = new TListView(&form);
  list->SetAlign(TAlign::Client);
  form.Show();
  testing_support::PaintNow(form);
  EXPECT_EQ(bar->Bounds(), (TRect{0, 0, 400, 40}));
  EXPECT_EQ(second_bar->Bounds(), (TRect{0, 40, 400, 24}));
  EXPECT_EQ(list->Bounds(), (TRect{0, 64, 400, 236}));

  form.SetClientSize(500, 350);
  testing_support::PaintNow(form);
  EXPECT_EQ(bar->Bounds(), (TRect{0, 0, 500, 40}));
  EXPECT_EQ(second_bar->Bounds(), (TRect{0, 40, 500, 24}));
  EXPECT_EQ(list->Bounds(), (TRect{0, 64, 500, 286}));
}

TEST(MenuInsert, PutsTheItemInItsPlace) {
  TForm form(TBorderStyle::Sizeable);
  TPopupMenu popup(&form);
  popup.Add("show");
  popup.Items().AddSeparator();
  popup.Add("end");
  TMenuItem* inserted = popup.Items().Insert(1, "journal");
  TMenuItem* last = popup.Items().Insert(99, "last");
  std::vector<std::string> captions;
  for (const TMenuItem* item : popup.Items().Items()) captions.push_back(item->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"show", "journal", "-", "end", "last"}));
  int clicks = 0;
  inserted->OnClick = [&] { ++clicks; };
  inserted->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(last->ParentItem(), &popup.Items());
}

TEST(DocumentOpener, SeamAnswersInsteadOfTheDesktop) {
  std::vector<std::filesystem::path> opened;
  document_opener::SetOpener([&](const std::filesystem::path& file, std::string& reason) {
    opened.push_back(file);
    reason = "no program";
    return false;
  });
  std::string reason = "old";
  EXPECT_FALSE(document_opener::Open("calls-2025.csv", reason));
  document_opener::SetOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::filesystem::path>{"calls-2025.csv"}));
  EXPECT_EQ(reason, "no program");
}

}  // namespace
