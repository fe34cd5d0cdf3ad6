// The phone book search as the main window runs it, and the About box.

#include "logger_fixture.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/memo.h"
#include "platform/forms/tray_icon.h"
#include "ringdex/Unit2.h"
#include "ringdex/search_panel.h"
#include "support/form_driver.h"

using logger_testing::LoggerTest;
using testing_support::Sjis;

namespace {

// Starts a logger with a two-entry phone book and opens the search panel from the menu, so a test
// begins with the panel showing. One entry is written as plain digits and the other with hyphens,
// to show that the spelling in the book does not matter to a search.
class Search : public LoggerTest {
 protected:
  void SetUp() override {
    testing_support::WriteBytes(work_dir_ / "teldic.txt",
                                Sjis("0312345678,山田商店\r\n03-9876-5432,鈴木医院\r\n"));
    // The book and the settings are both in place before the logger starts.
    WriteSettings("[DIC]\r\nDIR=/srv/master\r\n");
    StartLogger();
    form_->N4->Click();
  }

  // Goes through the panel's own box and button, so the main window's handler runs as it does for
  // a user. By the time this returns, the message box has been answered.
  void Search_(const std::string& typed) {
    form_->Panel1->Edit1->SetText(typed);
    form_->Panel1->Button1->Click();
  }

  // Titles noted from inside the message box hook, one for each box shown.
  std::vector<std::string> titles_while_open_;
};

struct SearchCase {
  const char* name;
  const char* typed;
  const char* message;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Search already brings the test base class, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second base.
class SearchMessages : public Search, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchMessages, ShowTheAnswerUnderTheSearchTitleAndPutTheTitleBack) {
  const SearchCase& c = GetParam();
  // The title is changed just for as long as the box is open, so it has to be read inside this
  // hook. After Search_ returns, the old title is back.
  while_box_open_ = [this](const message_box::Shown&) {
    titles_while_open_.push_back(application::Title());
  };

  Search_(Sjis(c.typed));

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Sjis(c.message));
  EXPECT_EQ(boxes_[0].caption, Sjis("電話番号検索モード"));
  EXPECT_EQ(titles_while_open_, std::vector<std::string>{Sjis("電話番号検索モード")});
  EXPECT_EQ(application::Title(), "Yobelo");
  EXPECT_TRUE(form_->Panel1->Visible());
}

// Ten digits are the least that is searched: 03-1234-567 is eleven characters long but has nine
// digits, so it gets the complaint. A found name is followed by a space inside the brackets, while
// the not-found text is not.
INSTANTIATE_TEST_SUITE_P(
    TypedNumbers, SearchMessages,
    ::testing::Values(
        SearchCase{"Found", "0312345678", "入力された番号[0312345678]の番号は\n\n[山田商店 ]でした"},
        SearchCase{"NotFound", "0399999999", "入力された番号[0399999999]の番号は\n\n[見つかりません]でした"},
        SearchCase{"TooShort", "031234567", "入力された電話番号が変ですよ(~_~)"},
        // Typed as people write numbers, shown as typed.
        SearchCase{"TypedWithHyphens", "03-1234-5678", "入力された番号[03-1234-5678]の番号は\n\n[山田商店 ]でした"},
        SearchCase{"TypedWithFullWidthBrackets", "（03）1234-5678",
                   "入力された番号[（03）1234-5678]の番号は\n\n[山田商店 ]でした"},
        SearchCase{"TypedInFullWidthDigits", "０３１２３４５６７８",
                   "入力された番号[０３１２３４５６７８]の番号は\n\n[山田商店 ]でした"},
        // The same names as the lookup: an entry written with hyphens.
        SearchCase{"EntryWrittenWithHyphens", "0398765432", "入力された番号[0398765432]の番号は\n\n[鈴木医院 ]でした"},
        SearchCase{"NineDigitsWithHyphensAreTooShort", "03-1234-567", "入力された電話番号が変ですよ(~_~)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Search, CallArrivingWhileTheAnswerIsOpenIsRecordedAndTheTitleStillGoesBack) {
  // A title other than the usual one shows that the search puts back what it found, not a fixed
  // text.
  application::SetTitle("title before");
  std::string title_after_call;
  while_box_open_ = [&](const message_box::Shown&) {
    // As the box's own loop would: the datagram is handled meanwhile.
    ReceiveCall("0300000009");
    title_after_call = application::Title();
  };

  Search_("0312345678");

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(title_after_call.ends_with("0300000009")) << title_after_call;
  // The call set its own title while the box was open, and the restore still overwrites it. The
  // list and the tray tip keep the call.
  EXPECT_EQ(application::Title(), "title before");
  EXPECT_TRUE(ListLines().at(0).ends_with("0300000009"));
  EXPECT_TRUE(form_->TrayIcon1->Tip().ends_with("0300000009"));
}

TEST_F(Search, PanelOpensFromTheMenuAndClosingItKeepsTheTypedText) {
  EXPECT_TRUE(form_->Panel1->Visible());
  form_->Panel1->Edit1->SetText("0312345678");
  form_->Panel1->Button2->Click();
  EXPECT_FALSE(form_->Panel1->Visible());
  form_->N4->Click();
  EXPECT_TRUE(form_->Panel1->Visible());
  EXPECT_EQ(form_->Panel1->Edit1->Text(), "0312345678");
  EXPECT_TRUE(boxes_.empty());
}

// Closes the About box once its modal loop runs, after `look` has seen it.
void WhenAboutBoxOpens(const std::function<void(TAboutBox&)>& look) {
  // The callback runs after this function has returned, when the caller's temporary behind `look`
  // is gone, so the lambda holds a copy. The click on OK ends the modal loop and lets the menu
  // click return.
  testing_support::WhenModalFormOpens<TAboutBox>([look](TAboutBox& box) {
    look(box);
    box.OKButton->Click();
  });
}

// A component that a box owns, which reports when the box has released it.
class ReleaseWitness : public TComponent {
 public:
  // The owner deletes the witness along with itself. The flag must therefore outlive the box,
  // which is why it is a local of the test.
  ReleaseWitness(TComponent* owner, bool* released) : TComponent(owner), released_(released) {}
  ~ReleaseWitness() override { *released_ = true; }

 private:
  bool* released_;
};

TEST_F(LoggerTest, AboutBoxIsANewBoxEachTimeWithTheVersion) {
  WriteSettings();
  TForm1& form = StartLogger();
  bool first_released = false;
  std::string first_version, second_version;
  int boxes_opened = 0;

  // The hook has to be in place before N5 is clicked, since that click does not return until the
  // box is closed. It serves one opening and is set again for the second.
  WhenAboutBoxOpens([&](TAboutBox& box) {
    ++boxes_opened;
    first_version = box.Label1->Caption();
    new ReleaseWitness(&box, &first_released);
    // Leaves a mark that a reused box would still carry at the second opening.
    box.Label1->SetCaption("changed");
  });
  form.N5->Click();
  EXPECT_TRUE(first_released) << "the box is released after it closed";

  WhenAboutBoxOpens([&](TAboutBox& box) {
    ++boxes_opened;
    second_version = box.Label1->Caption();
  });
  form.N5->Click();

  EXPECT_EQ(boxes_opened, 2);
  EXPECT_EQ(first_version, "Version 1.97(2005/06/10)");
  EXPECT_EQ(second_version, first_version) << "the second box is not the first one changed";
}

}  // namespace
