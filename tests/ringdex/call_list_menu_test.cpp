// The call list's pop-up menu in the running main window: what it offers on
// which line, the number it copies, and adding the caller to the phone book
// through its dialog, with the bytes each case leaves in the files.

#include "logger_fixture.h"

#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/controls.h"
#include "platform/forms/memo.h"
#include "ringdex/phone_book_entry_form.h"
#include "ringdex/phone_book_registration.h"
#include "support/form_driver.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>

using logger_testing::LoggerTest;
using testing_support::Sjis;

namespace {

// The lines of an earlier run, as history.txt keeps them (newest first).
const char* const kEarlierLines[] = {
    "2005/06/10 14:05:00 ----電話帳更新[2005/06/10 12:00:00]版----",
    "2005/06/10 14:04:00 非通知/表示圏外/公衆電話",
    "2005/06/10 14:03:30 鈴木 03-9876-5432",
    "2005/06/10 14:03:27 0422-51-2345 >固定電話 武蔵野三鷹・国分寺局",
    "2005/06/10 14:00:00 ----起動----",
};

// Each test writes the phone book it needs, calls Start, and then drives the form's own menu and
// dialog, so the menu items' real handlers run. Start loads the earlier lines into the list,
// IndexOf finds them there, and RegisterFrom goes from the right-click to the closed dialog.
class CallListMenu : public LoggerTest {
 protected:
  // The history file has to be in place before StartLogger, since the tests look for these lines
  // in the list afterwards. They go out as CP932 with CR LF after each, and `more_ini` passes
  // extra settings such as the [DIC] section.
  void Start(const std::string& more_ini = "") {
    std::string history;
    for (const char* line : kEarlierLines) history += Sjis(line) + "\r\n";
    testing_support::WriteBytes(work_dir_ / "history.txt", history);
    WriteSettings(more_ini);
    StartLogger();
    form_->Show();
  }

  // The index in the list of the line that is `line` (UTF-8).
  std::size_t IndexOf(const char* line) const {
    const std::vector<std::string> lines = ListLines();
    // The position in kEarlierLines is not the index in the list, because this run's own start
    // marker stands above the earlier lines. A line that is missing fails the test but still
    // returns the list's size, one past the last line.
    const auto found = std::find(lines.begin(), lines.end(), Sjis(line));
    EXPECT_NE(found, lines.end()) << line;
    return static_cast<std::size_t>(found - lines.begin());
  }

  // Right-clicks list line `index`: whether the menu opened.
  bool MenuOpensOn(std::size_t index) {
    // Only whether a menu appeared is passed on; the captions are read from the form's items
    // afterwards.
    return testing_support::PopupOpenedBy(*form_->PopupMenu2, [&] {
             testing_support::RightClickListLine(*form_->Memo1, index, 2);
           }).has_value();
  }

  // Opens the menu on the line and chooses "電話帳に登録..."; `fill` sees
  // the dialog once its modal loop runs, and closes it.
  void RegisterFrom(const char* line, const std::function<void(TPhoneBookEntryForm&)>& fill) {
    // A failed ASSERT leaves this helper only, not the test that called it, so the test's later
    // checks still run.
    ASSERT_TRUE(MenuOpensOn(IndexOf(line)));
    // The handler must be set before the click: Click runs the dialog's modal loop and comes back
    // only once `fill` has closed the dialog.
    WhenEntryFormOpens(fill);
    form_->N16->Click();
    // Without this check a dialog that never opened would go unnoticed, since the expectations
    // inside `fill` would simply not run.
    EXPECT_TRUE(dialog_seen_) << "the dialog opened";
  }

  void WhenEntryFormOpens(const std::function<void(TPhoneBookEntryForm&)>& fill) {
    // `fill` is captured by value, so the handler keeps its own copy and does not depend on the
    // caller's argument staying alive.
    testing_support::WhenModalFormOpens<TPhoneBookEntryForm>([this, fill](TPhoneBookEntryForm& dialog) {
      dialog_seen_ = true;
      fill(dialog);
    });
  }

  // The returned function keeps the pointer and not the text, so `name` must outlive the dialog;
  // the callers pass string literals.
  static std::function<void(TPhoneBookEntryForm&)> Typing(const char* name) {
    return [name](TPhoneBookEntryForm& dialog) {
      testing_support::EnterText(*dialog.Edit2, name);
      dialog.OKButton->Click();
    };
  }

  // Nothing here sets it back to false, so a test that opens the dialog more than once clears it
  // before each round.
  bool dialog_seen_ = false;
};

struct MenuCase {
  const char* name;
  const char* line;
  bool opens;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages instead
// of the struct's bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuOnLines : public CallListMenu, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuOnLines, OpensOnCallLinesOnly) {
  // The entry holds the number of the NamedCall line without its hyphens: 03-9876-5432 in the
  // list, 0398765432 here.
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("0398765432,鈴木\r\n"));
  Start();
  EXPECT_EQ(MenuOpensOn(IndexOf(GetParam().line)), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MenuOnLines,
    ::testing::Values(MenuCase{"UnnamedCall", kEarlierLines[3], true}, MenuCase{"NamedCall", kEarlierLines[2], true},
                      MenuCase{"Withheld", kEarlierLines[1], false},
                      MenuCase{"PhoneBookUpdate", kEarlierLines[0], false},
                      MenuCase{"MarkerOfAnEarlierStart", kEarlierLines[4], false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallListMenu, OffersToAddAnUnnamedCallerAndToRenameANamedOne) {
  // Here the phone book's number is written with hyphens, so the name must be found for that
  // spelling too.
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("03-9876-5432,鈴木\r\n"));
  Start();
  ASSERT_TRUE(MenuOpensOn(IndexOf(kEarlierLines[3])));
  EXPECT_EQ(form_->N16->Caption(), Sjis("電話帳に登録..."));
  EXPECT_EQ(form_->N17->Caption(), Sjis("番号をコピー"));
  // The same menu item is read again after a second opening, which shows that its caption is set
  // anew for the line clicked.
  ASSERT_TRUE(MenuOpensOn(IndexOf(kEarlierLines[2])));
  EXPECT_EQ(form_->N16->Caption(), Sjis("電話帳の名前を変更..."));
  // This run's start marker, the list's first line, offers nothing.
  EXPECT_FALSE(MenuOpensOn(0));
  // Nor does the space below the last line.
  EXPECT_FALSE(testing_support::PopupOpenedBy(*form_->PopupMenu2, [&] {
                 testing_support::RightClickBelowTheLastLine(*form_->Memo1);
               }).has_value());
}

TEST_F(CallListMenu, OpensFromTheKeyboardOnTheCaretsLine) {
  Start();
  // Each key is tried on a call line and then on a withheld one, so the second press must follow
  // the caret and not the line that last had the menu.
  for (const auto key : {testing_support::MenuKey::kMenuKey, testing_support::MenuKey::kShiftF10}) {
    testing_support::PutCaretOnListLine(*form_->Memo1, IndexOf(kEarlierLines[3]));
    EXPECT_TRUE(testing_support::PopupOpenedBy(*form_->PopupMenu2, [&] {
                  testing_support::PressMenuKey(*form_->Memo1, key);
                }).has_value());
    testing_support::PutCaretOnListLine(*form_->Memo1, IndexOf(kEarlierLines[1]));
    EXPECT_FALSE(testing_support::PopupOpenedBy(*form_->PopupMenu2, [&] {
                   testing_support::PressMenuKey(*form_->Memo1, key);
                 }).has_value());
  }
}

TEST_F(CallListMenu, CopiesTheNumberAsTheRouterSentIt) {
  Start();
  ReceiveCall("0312345678");
  // A received call goes to the top of the list, so index 0 is now the call and no longer the
  // start marker.
  ASSERT_TRUE(MenuOpensOn(0));
  form_->N17->Click();
  EXPECT_EQ(clipboard::Text(), "0312345678");
  // The index is looked up after the call arrived, because the new line pushed the earlier ones
  // down.
  ASSERT_TRUE(MenuOpensOn(IndexOf(kEarlierLines[3])));
  form_->N17->Click();
  // The line shows "0422-51-2345 >固定電話 ..."; the copy has neither the hyphens nor the area text.
  EXPECT_EQ(clipboard::Text(), "0422512345");
}

TEST_F(CallListMenu, AddsTheCallerAndTheNextCallShowsTheName) {
  Start();
  const std::vector<std::string> before = ListLines();

  RegisterFrom(kEarlierLines[3], [](TPhoneBookEntryForm& dialog) {
    EXPECT_EQ(dialog.Caption(), Sjis("電話帳に登録"));
    EXPECT_EQ(dialog.Edit1->Text(), "0422-51-2345");
    EXPECT_EQ(dialog.Edit2->Text(), "");
    // The blank typed here is an ASCII one; the file and the next call's line are expected to hold
    // the full-width one.
    testing_support::EnterText(*dialog.Edit2, "吉祥寺 商会");
    dialog.OKButton->Click();
  });

  // The streamed text is evaluated only when the check fails, so boxes_[0] is not touched while
  // the list of boxes is empty.
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // A new file: CP932, CR LF; the blank a full-width blank.
  EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"), Sjis("0422512345,吉祥寺　商会\r\n"));
  EXPECT_EQ(ListLines(), before) << "the lines in the list keep their text";
  ReceiveCall("0422512345");
  // The first 20 characters are the date (10), a blank, the time (8) and another blank; what
  // follows is the name and the number.
  EXPECT_EQ(ListLines().at(0).substr(20), Sjis("吉祥寺　商会 0422512345"));
}

TEST_F(CallListMenu, WritesInTheEncodingThePhoneBookIsSavedIn) {
  // This literal is not passed through Sjis, so the book is UTF-8 with a bare LF. The added line
  // must follow both, or the file would end up with mixed encodings or line ends.
  testing_support::WriteBytes(work_dir_ / "teldic.txt", "0311112222,佐藤\n");
  Start();
  RegisterFrom(kEarlierLines[3], Typing("吉祥寺商会"));
  EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"), "0311112222,佐藤\n0422512345,吉祥寺商会\n");
}

TEST_F(CallListMenu, RefusesAnEmptyNameWithAMessageAndStaysOpen) {
  Start();
  RegisterFrom(kEarlierLines[3], [this](TPhoneBookEntryForm& dialog) {
    // Two blanks count as no name.
    testing_support::EnterText(*dialog.Edit2, "  ");
    dialog.OKButton->Click();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, Sjis("名前を入力してください。"));
    EXPECT_EQ(testing_support::ActiveModalForm(), &dialog) << "still open";
    // The dialog must be closed here, or the click on the menu item in RegisterFrom would not
    // return.
    dialog.CancelButton->Click();
  });
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "teldic.txt"));
}

TEST_F(CallListMenu, RenamesInPlaceAfterAQuestionShowingTheOldName) {
  const std::string book = Sjis("0311112222,佐藤\r\n03-9876-5432,鈴木\r\n0322223333,田中\r\n");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "はい" : "いいえ");
    // Both rounds share one fixture, so the book, the recorded boxes and dialog_seen_ are reset
    // before each; otherwise the second would see the first one's results.
    testing_support::WriteBytes(work_dir_ / "teldic.txt", book);
    boxes_.clear();
    dialog_seen_ = false;
    // The answer has to be set beforehand, because the question comes up while the dialog's OK
    // click is being handled.
    answer_yes_ = yes;
    Start();
    RegisterFrom(kEarlierLines[2], [](TPhoneBookEntryForm& dialog) {
      EXPECT_EQ(dialog.Caption(), Sjis("電話帳の名前を変更"));
      EXPECT_EQ(dialog.Edit1->Text(), "03-9876-5432");
      EXPECT_EQ(dialog.Edit2->Text(), Sjis("鈴木"));
      testing_support::EnterText(*dialog.Edit2, "鈴木医院");
      dialog.OKButton->Click();
    });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(boxes_[0].question);
    EXPECT_EQ(boxes_[0].text, Sjis("電話帳の名前「鈴木」を「鈴木医院」に変更しますか？"));
    // On yes only the name changes: the number keeps its hyphens and the neighbouring lines their
    // place. On no the file stays the same byte for byte.
    EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"),
              yes ? Sjis("0311112222,佐藤\r\n03-9876-5432,鈴木医院\r\n0322223333,田中\r\n") : book);
  }
}

TEST_F(CallListMenu, CancelWritesNothing) {
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("0398765432,鈴木\r\n"));
  Start();
  RegisterFrom(kEarlierLines[2], [](TPhoneBookEntryForm& dialog) {
    testing_support::EnterText(*dialog.Edit2, "x");
    // Escape closes the dialog with "x" still typed in, and neither a question nor a message may
    // follow.
    testing_support::PressKey(*dialog.Edit2, testing_support::Key::Escape);
  });
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"), Sjis("0398765432,鈴木\r\n"));
}

TEST_F(CallListMenu, WithAMasterFolderWritesTheMasterAndRefreshesTheCopy) {
  testing_support::TempDir master;
  testing_support::WriteBytes(master / "teldic.txt", Sjis("0311112222,佐藤\n"));
  Start("[DIC]\r\nDIR=" + master.path().string() + "/\r\n");
  RegisterFrom(kEarlierLines[3], Typing("吉祥寺商会"));
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // The master's lines end in LF, and the added line must do the same.
  EXPECT_EQ(testing_support::ReadBytes(master / "teldic.txt"), Sjis("0311112222,佐藤\n0422512345,吉祥寺商会\n"));
  // The copy beside the program, its line breaks CR LF as every copy has them.
  EXPECT_EQ(testing_support::ReadBytes(program_dir_ / "teldic.txt"),
            Sjis("0311112222,佐藤\r\n0422512345,吉祥寺商会\r\n"));
  // With a master folder set, the new entry must not also start a phone book in the working
  // folder.
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "teldic.txt"));
}

TEST_F(CallListMenu, AMasterFolderThatIsGoneIsReportedWithTheFileAndNothingIsWritten) {
  testing_support::TempDir master;
  // Only the parent folder exists; this path is never created, so the write has no folder to go
  // to.
  const std::filesystem::path gone = master / "gone";
  Start("[DIC]\r\nDIR=" + gone.string() + "/\r\n");
  RegisterFrom(kEarlierLines[3], Typing("吉祥寺商会"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].icon, message_box::Icon::Error);
  const std::string text = boxes_[0].text;
  // The message is checked in pieces, which leaves open the separator between the folder and the
  // file name.
  EXPECT_NE(text.find(Sjis("電話帳 ")), std::string::npos) << text;
  EXPECT_NE(text.find(cp932::FromPath(gone)), std::string::npos) << text;
  EXPECT_NE(text.find("teldic.txt"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(Sjis("に書き込めませんでした。\nフォルダーが見つかりません"))) << text;
  // The failed write must not create the missing folder, nor leave a phone book in either of the
  // other two places.
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_FALSE(std::filesystem::exists(program_dir_ / "teldic.txt"));
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "teldic.txt"));
}

// The phone book's box names the reason in the words every other box uses
// for it (platform/forms/failure_text.h), on the line after the file; a
// reason without words of its own is the system's text.
struct PhoneBookReasonCase {
  const char* name;
  std::errc reason;
  bool writing;
  const char* second_line;  // UTF-8; nullptr: the system's text
};

void PrintTo(const PhoneBookReasonCase& c, std::ostream* os) { *os << c.name; }

class PhoneBookFailureBox : public ::testing::TestWithParam<PhoneBookReasonCase> {};

TEST_P(PhoneBookFailureBox, NamesTheFileThenTheReason) {
  const PhoneBookReasonCase& c = GetParam();
  // make_error_code gives a code of the generic category, so the cases do not depend on one
  // system's own error numbers.
  const std::error_code reason = std::make_error_code(c.reason);
  const std::filesystem::path book = std::filesystem::path("master") / "teldic.txt";
  // For FolderMissing this gives "電話帳 ", the path, " に書き込めませんでした。", a line feed and
  // "フォルダーが見つかりません". With `writing` false only the sentence after the path changes.
  const std::string expected =
      Sjis("電話帳 ") + cp932::FromPath(book) +
      Sjis(c.writing ? " に書き込めませんでした。\n" : " を読み込めませんでした。\n") +
      (c.second_line ? Sjis(c.second_line) : error_reason::SystemText(reason));
  EXPECT_EQ(calllog::PhoneBookFailure(book, reason, c.writing), expected);
}

// Some reasons share their words: a missing folder and a path that is not a folder, or access
// denied and not permitted. ReadingAccessDenied repeats a reason from above to show that the
// second line is the same for reading.
INSTANTIATE_TEST_SUITE_P(
    Reasons, PhoneBookFailureBox,
    ::testing::Values(
        PhoneBookReasonCase{"FolderMissing", std::errc::no_such_file_or_directory, true,
                            "フォルダーが見つかりません"},
        PhoneBookReasonCase{"NotAFolder", std::errc::not_a_directory, true, "フォルダーが見つかりません"},
        PhoneBookReasonCase{"AccessDenied", std::errc::permission_denied, true, "アクセスが拒否されました"},
        PhoneBookReasonCase{"NotPermitted", std::errc::operation_not_permitted, true,
                            "アクセスが拒否されました"},
        PhoneBookReasonCase{"ReadOnly", std::errc::read_only_file_system, true,
                            "読み取り専用のため書き込めません"},
        PhoneBookReasonCase{"DiskFull", std::errc::no_space_on_device, true,
                            "ディスクの空き領域がありません"},
        PhoneBookReasonCase{"FileTooLarge", std::errc::file_too_large, true,
                            "ファイルサイズの制限を超えています"},
        PhoneBookReasonCase{"HeldByAnotherProgram", std::errc::device_or_resource_busy, true,
                            "他のプログラムが使用中です"},
        PhoneBookReasonCase{"OtherIsTheSystemsText", std::errc::invalid_argument, true, nullptr},
        PhoneBookReasonCase{"ReadingAccessDenied", std::errc::permission_denied, false,
                            "アクセスが拒否されました"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
