// The journal window of a running main window, with the toolkit of the
// build: opened from the menus, it shows every call of every year's file
// newest first, and a call that comes while it is open on top at once; the
// search by name and by digits, the periods and the count; the number
// copied, the caller added to the phone book through the call list's
// dialog, this year's file opened in its program;
// its place kept in ringdex.ini.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/document_opener.h"
#include "platform/forms/list_view.h"
#include "platform/forms/menu.h"
#include "platform/data_file.h"
#include "platform/local_time.h"
#include "ringdex/journal_form.h"
#include "ringdex/journal_row.h"
#include "ringdex/phone_book_entry_form.h"
#include "ringdex/texts.h"
#include "support/form_driver.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using logger_testing::LoggerTest;
using logger_testing::WaitUntil;
using testing_support::ShownCellText;
using testing_support::Sjis;

namespace {

namespace fs = std::filesystem;

// The header row in CP932 with its CR LF. WriteJournal puts it before the rows, so a file made
// here begins as one the program makes.
const std::string kHeader = Sjis("日付,時刻,電話番号,名前,地域\r\n");

// The local date `days` before today, as the journal writes dates.
std::tm DaysAgo(int days) {
  // Taking days off may leave tm_mday at zero or below, and mktime carries that over into the
  // month and year: 3 March less 7 days is day -4, which becomes 24 February in a year that is not
  // a leap year.
  std::tm t = local_time::Now();
  t.tm_mday -= days;
  // Noon leaves room on both sides for an hour's change of summer time, so the date cannot slip.
  // The -1 below lets mktime work out whether summer time holds on that day, instead of taking
  // over today's flag.
  t.tm_hour = 12;
  t.tm_isdst = -1;
  // Called for its effect on t, which it rewrites with every field in range; the returned time is
  // not needed.
  std::mktime(&t);
  return t;
}

// The buffer holds any three ints: 11 characters each, two slashes and the terminator make 36
// bytes.
std::string Date(const std::tm& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

class JournalWindow : public LoggerTest {
 protected:
  // Goes through the main menu's item, as a user does. The form does not exist before the first
  // opening, so a test calls this before it touches the journal. The reference stays good after
  // Close: the test that reopens the window goes on using it.
  TJournalForm& Open(TForm1& form) {
    form.JournalItem->Click();
    EXPECT_NE(form.JournalForm(), nullptr);
    testing_support::PaintNow(*form.JournalForm());
    return *form.JournalForm();
  }

  // The numbers of the rows the table shows, top to bottom.
  static std::vector<std::string> ShownNumbers(TJournalForm& journal) {
    // Reads column 2, the phone number, as the table shows it. The rows are those that the search
    // and the period leave, so tests use the numbers to tell which calls are shown and in what
    // order.
    std::vector<std::string> numbers;
    for (std::size_t row = 0; row < journal.ListView1->RowCount(); ++row) {
      numbers.push_back(ShownCellText(*journal.ListView1, row, 2));
    }
    return numbers;
  }

  static std::string Count(const TJournalForm& journal) { return journal.CountLabel->Caption(); }

  // The window reads the files as it opens, so a test writes them before Open. Rows are given
  // oldest first, the order in which calls are appended.
  void WriteJournal(int year, const std::string& rows) const {
    testing_support::WriteBytes(work_dir_ / calllog::JournalFileName(year), kHeader + rows);
  }

  // `fill` sees the phone book's dialog once its modal loop runs, and closes it.
  void WhenEntryFormOpens(const std::function<void(TPhoneBookEntryForm&)>& fill) {
    // Set up before the click that opens the dialog, because that click does not return until the
    // dialog is closed. `fill` is captured by copy, since it runs after this function has
    // returned.
    testing_support::WhenModalFormOpens<TPhoneBookEntryForm>([this, fill](TPhoneBookEntryForm& dialog) {
      dialog_seen_ = true;
      fill(dialog);
    });
  }

  // Tells a dialog that opened from one that never did: without it, the expectations inside `fill`
  // would be skipped unnoticed. A test that opens a second dialog sets it back to false first.
  bool dialog_seen_ = false;
};

TEST_F(JournalWindow, ShowsEveryCallOfEveryYearNewestFirst) {
  // Both files hold their rows oldest first, so the table must reverse the rows as well as the
  // years. The second row has a wrapped number and doubled quotes: the CSV reader turns it into
  // ="0312345678", and the spreadsheet form is then taken off, which leaves 0312345678.
  WriteJournal(2025, Sjis("2025/12/31,23:59:58,090-1234-5678,山田商店,\r\n"
                          "2025/12/31,23:59:59,\"=\"\"0312345678\"\"\",\"\"\"本社\"\",東京\",\r\n"));
  WriteJournal(2026, Sjis("2026/01/01,00:00:01,06-2222-3333,,北町 中央局\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();
  EXPECT_EQ(form.JournalForm(), nullptr) << "made at its first opening";

  TJournalForm& journal = Open(form);
  EXPECT_TRUE(journal.Visible());
  EXPECT_EQ(journal.Caption(), Sjis("着信記録"));
  const std::vector<testing_support::ShownColumn> header = {{"日付", TJournalForm::kDateWidth},
                                                            {"時刻", TJournalForm::kTimeWidth},
                                                            {"電話番号", TJournalForm::kNumberWidth},
                                                            {"名前", TJournalForm::kNameWidth},
                                                            {"地域", TJournalForm::kAreaWidth}};
  EXPECT_EQ(testing_support::ShownColumns(*journal.ListView1), header);

  ASSERT_EQ(testing_support::ShownRowCount(*journal.ListView1), 3u);
  // The cells are compared with plain literals, while the caption and the count go through Sjis:
  // the helpers that read the table give its text in the encoding of this source, the controls
  // give CP932.
  const std::vector<std::vector<std::string>> rows = {
      {"2026/01/01", "00:00:01", "06-2222-3333", "", "北町 中央局"},
      {"2025/12/31", "23:59:59", "0312345678", "\"本社\",東京", ""},
      {"2025/12/31", "23:59:58", "090-1234-5678", "山田商店", ""}};
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < 5; ++column) {
      EXPECT_EQ(ShownCellText(*journal.ListView1, row, column), rows[row][column]) << row << "," << column;
    }
  }
  EXPECT_EQ(Count(journal), Sjis("3 件"));
}

TEST_F(JournalWindow, OpensFromTheTrayMenuToo) {
  WriteJournal(2025, "2025/05/01,09:00:00,03-1111-2222,,\r\n");
  WriteSettings();
  TForm1& form = StartLogger();
  // Clicks the tray item itself instead of going through Open, so that this second way in is what
  // makes the form.
  form.JournalTrayItem->Click();
  ASSERT_NE(form.JournalForm(), nullptr);
  EXPECT_TRUE(form.JournalForm()->Visible());
  EXPECT_EQ(form.JournalForm()->List().ShownCount(), 1u);
}

TEST_F(JournalWindow, OpensWithTheFocusInTheSearchBox) {
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  // The focus means something only in an active window, so the test stops here if the window
  // cannot be activated.
  ASSERT_TRUE(testing_support::Activate(journal));
  EXPECT_EQ(testing_support::FocusedControl(), journal.Edit1);
}

TEST_F(JournalWindow, CallThatComesWhileItIsOpenIsOnTopAtOnce) {
  WriteJournal(2025, "2025/05/01,09:00:00,03-1111-2222,,\r\n");
  // Gives the caller a name before the logger starts; the call below must reach the journal
  // already looked up.
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("09012345678,山田商店\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  // Selects the only row. The new call goes in above it, so the same call must then be selected at
  // row 1; a selection kept by index would have jumped to the new call.
  journal.ListView1->SetSelected(0);

  ReceiveCall("09012345678/5");
  testing_support::PaintNow(journal);
  ASSERT_EQ(journal.ListView1->RowCount(), 2u);
  EXPECT_EQ(ShownCellText(*journal.ListView1, 0, 2), "090-1234-5678");
  EXPECT_EQ(ShownCellText(*journal.ListView1, 0, 3), "山田商店");
  // The date comes from the first ten characters of the call list's line and not from the clock,
  // so a run across midnight still compares the same call.
  EXPECT_EQ(ShownCellText(*journal.ListView1, 0, 0), ListLines()[0].substr(0, 10));
  EXPECT_EQ(journal.ListView1->Selected(), 1u) << "the selected call stays selected";
  EXPECT_EQ(Count(journal), Sjis("2 件"));

  // Not what the search leaves out.
  testing_support::EnterText(*journal.Edit1, "0311");
  // The search for 0311 matches 0311112222 but not 0699998888. The new call is therefore kept but
  // not shown: the total is 3, one from the file and two received, while the table stays at one
  // row.
  ReceiveCall("0699998888");
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"03-1111-2222"}));
  EXPECT_EQ(journal.List().TotalCount(), 3u);
}

TEST_F(JournalWindow, SearchFindsByNameAndByDigitsWithoutHyphensAndCountsWhatItShows) {
  // Two numbers hold the digits 0312, one at its start (0312345678) and one at its end
  // (09011110312), so a match must be found anywhere in the number once the hyphens are gone. The
  // withheld call has no digits to match.
  WriteJournal(2025, Sjis("2025/05/01,09:00:00,03-1234-5678,山田商店,\r\n"
                          "2025/05/02,09:00:00,06-2222-3333,,北町 中央局\r\n"
                          "2025/05/03,09:00:00,090-1111-0312,鈴木,\r\n"
                          "2025/05/04,09:00:00,非通知/表示圏外/公衆電話,,\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  ASSERT_EQ(journal.ListView1->RowCount(), 4u);

  testing_support::EnterText(*journal.Edit1, "山田");
  testing_support::PaintNow(journal);
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"03-1234-5678"}));
  EXPECT_EQ(Count(journal), Sjis("1 件"));

  testing_support::EnterText(*journal.Edit1, "0312");
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"090-1111-0312", "03-1234-5678"}));
  EXPECT_EQ(Count(journal), Sjis("2 件"));

  // Typed on, a character at a time, as the user types.
  testing_support::EnterText(*journal.Edit1, "");
  // TypeText adds to what the box holds, so the 9 typed further down makes the search 0629, which
  // is in none of the numbers. Each step must narrow the table without a button being pressed.
  testing_support::TypeText(*journal.Edit1, "062");
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"06-2222-3333"}));
  testing_support::TypeText(*journal.Edit1, "9");
  EXPECT_TRUE(ShownNumbers(journal).empty());
  EXPECT_EQ(Count(journal), Sjis("0 件"));

  // An empty search leaves nothing out, so all four calls come back.
  testing_support::EnterText(*journal.Edit1, "");
  EXPECT_EQ(journal.ListView1->RowCount(), 4u);
}

TEST_F(JournalWindow, PeriodsShowTodayThePastSevenDaysThisMonthOrAll) {
  const std::tm today = DaysAgo(0);
  // The days lie on the edges of the periods. Six days ago is the last of the past seven days,
  // counting today, and seven days ago the first outside them; 40 days is longer than any month
  // and 400 longer than any year. Each day's index becomes the last digit of its number, so
  // 03-0000-0003 is the call of 40 days ago.
  const std::vector<std::tm> days = {DaysAgo(0), DaysAgo(6), DaysAgo(7), DaysAgo(40), DaysAgo(400)};
  std::string rows;
  // Counts down from 4 to 0 so that the oldest call is written first. The test comes before the
  // decrement, which keeps the unsigned index from wrapping below zero.
  for (std::size_t i = days.size(); i-- > 0;)
    rows += Date(days[i]) + ",10:00:00,03-0000-000" + std::to_string(i) + ",,\r\n";
  // The days may lie in two years: all in one file, as the reader reads any.
  WriteJournal(today.tm_year + 1900, rows);
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  EXPECT_TRUE(journal.RadioAll->Checked()) << "every call at first";
  EXPECT_EQ(journal.ListView1->RowCount(), 5u);

  // This month's days, by the calendar.
  std::vector<std::string> this_month;
  // What belongs to this month depends on the day of the run: on the 5th only today's call, on the
  // 7th also the one of six days ago (the 1st), on the 8th also the one of seven days ago.
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].tm_year == today.tm_year && days[i].tm_mon == today.tm_mon) {
      this_month.push_back("03-0000-000" + std::to_string(i));
    }
  }
  struct Choice {
    TRadioButton* radio;
    std::vector<std::string> shown;
  };
  // The choices are clicked one after another in the same window, so each must replace the period
  // before it and not narrow it further.
  for (const Choice& choice :
       {Choice{journal.RadioToday, {"03-0000-0000"}},
        Choice{journal.RadioPastWeek, {"03-0000-0000", "03-0000-0001"}},
        Choice{journal.RadioThisMonth, this_month},
        Choice{journal.RadioAll,
               {"03-0000-0000", "03-0000-0001", "03-0000-0002", "03-0000-0003", "03-0000-0004"}}}) {
    SCOPED_TRACE(choice.radio->Caption());
    testing_support::ClickControl(*choice.radio);
    EXPECT_EQ(ShownNumbers(journal), choice.shown);
    EXPECT_EQ(Count(journal),
              std::to_string(choice.shown.size()) + " " + std::string(texts::kJournalCountClose));
  }

  // The period and the search together.
  testing_support::ClickControl(*journal.RadioPastWeek);
  // Of the two calls of the past week, 0300000000 and 0300000001, only the second holds 00001.
  testing_support::EnterText(*journal.Edit1, "00001");
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"03-0000-0001"}));
}

TEST_F(JournalWindow, CopiesTheSelectedNumbersDigitsAndNothingForAWithheldCall) {
  WriteJournal(2025, Sjis("2025/05/01,09:00:00,03-1234-5678,山田商店,\r\n"
                          "2025/05/02,09:00:00,非通知/表示圏外/公衆電話,,\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  EXPECT_FALSE(journal.CopyButton->Enabled()) << "nothing selected";

  // The newest call is on top, so row 1 is the older call with a number and row 0 the withheld
  // one. The button and the menu item must agree for each, and the clipboard gets the number
  // without its hyphens.
  journal.ListView1->SetSelected(1);
  EXPECT_TRUE(journal.CopyButton->Enabled());
  EXPECT_TRUE(journal.CopyItem->Enabled());
  journal.CopyButton->Click();
  EXPECT_EQ(testing_support::ClipboardText(), "0312345678");

  journal.ListView1->SetSelected(0);
  EXPECT_FALSE(journal.CopyButton->Enabled());
  EXPECT_FALSE(journal.CopyItem->Enabled());
}

// "電話帳に登録" opens the call list's add dialog for the selected row's
// number, modal over the journal window, and the entry goes where the call
// list's goes: the phone book the lookups read, or the master and its copy.
TEST_F(JournalWindow, AddsTheSelectedCallerToThePhoneBookThroughTheCallListsDialog) {
  WriteJournal(2025, Sjis("2025/05/01,09:00:00,0422-51-2345,,固定電話 武蔵野三鷹・国分寺局\r\n"
                          "2025/05/02,09:00:00,非通知/表示圏外/公衆電話,,\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  EXPECT_FALSE(journal.AddButton->Enabled()) << "nothing selected";
  // Row 0 is the withheld call, the newer of the two. It has no number to enter in a phone book,
  // so adding stays off although a row is selected.
  journal.ListView1->SetSelected(0);
  EXPECT_FALSE(journal.AddButton->Enabled()) << "a withheld call";
  EXPECT_FALSE(journal.AddItem->Enabled());

  journal.ListView1->SetSelected(1);
  ASSERT_TRUE(journal.AddButton->Enabled());
  EXPECT_TRUE(journal.AddItem->Enabled());
  // Noted while the dialog is alive; after the click has returned, only the address is compared.
  const TComponent* owner = nullptr;
  WhenEntryFormOpens([&](TPhoneBookEntryForm& dialog) {
    owner = dialog.Owner();
    EXPECT_EQ(dialog.Caption(), Sjis("電話帳に登録"));
    EXPECT_EQ(dialog.Edit1->Text(), "0422-51-2345");
    EXPECT_EQ(dialog.Edit2->Text(), "");
    testing_support::EnterText(*dialog.Edit2, "吉祥寺 商会");
    dialog.OKButton->Click();
  });
  journal.AddButton->Click();
  ASSERT_TRUE(dialog_seen_) << "the dialog opened";
  EXPECT_EQ(owner, static_cast<const TComponent*>(&journal)) << "modal over the journal window";
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // The entry is not stored as typed: the number loses its hyphens, 0422-51-2345 becoming
  // 0422512345, and the plain space in the name becomes a full-width one.
  EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"), Sjis("0422512345,吉祥寺　商会\r\n"));

  // The row's menu item does the same; a named caller's dialog shows the name.
  dialog_seen_ = false;
  WhenEntryFormOpens([](TPhoneBookEntryForm& dialog) {
    EXPECT_EQ(dialog.Caption(), Sjis("電話帳の名前を変更"));
    EXPECT_EQ(dialog.Edit2->Text(), Sjis("吉祥寺　商会"));
    dialog.CancelButton->Click();
  });
  // The number is in the phone book now, so the dialog opens to change a name. The file's row was
  // written without one, so the name shown can only come from the entry saved a moment ago.
  // Cancelling must leave the phone book as it was.
  journal.AddItem->Click();
  EXPECT_TRUE(dialog_seen_);
  EXPECT_EQ(testing_support::ReadBytes(work_dir_ / "teldic.txt"), Sjis("0422512345,吉祥寺　商会\r\n"));
}

TEST_F(JournalWindow, WithAMasterFolderTheEntryGoesIntoTheMasterAndTheCopyIsMadeAgain) {
  testing_support::TempDir master;
  // The master ends its lines with LF alone, to show below that the new entry follows the master's
  // own line ends.
  testing_support::WriteBytes(master / "teldic.txt", Sjis("0311112222,佐藤\n"));
  WriteJournal(2025, "2025/05/01,09:00:00,03-1234-5678,,\r\n");
  WriteSettings("[DIC]\r\nDIR=" + master.path().string() + "/\r\n");
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  journal.ListView1->SetSelected(0);
  WhenEntryFormOpens([](TPhoneBookEntryForm& dialog) {
    testing_support::EnterText(*dialog.Edit2, "山田商店");
    dialog.OKButton->Click();
  });
  journal.AddButton->Click();
  ASSERT_TRUE(dialog_seen_);
  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // The entry is added to the master with LF, while the copy in the program's folder has CR LF
  // throughout. No phone book may appear in the work folder, where the entry goes when no master
  // is set.
  EXPECT_EQ(testing_support::ReadBytes(master / "teldic.txt"),
            Sjis("0311112222,佐藤\n0312345678,山田商店\n"));
  EXPECT_EQ(testing_support::ReadBytes(program_dir_ / "teldic.txt"),
            Sjis("0311112222,佐藤\r\n0312345678,山田商店\r\n"));
  EXPECT_FALSE(fs::exists(work_dir_ / "teldic.txt"));
}

TEST_F(JournalWindow, OpensThisYearsFileInItsProgramOrSaysWhyNot) {
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  const std::string name = calllog::JournalFileName(local_time::Now().tm_year + 1900);
  std::vector<fs::path> opened;
  bool answer = true;
  // Stands in for the system's opener: it notes each file it is asked for and answers as `answer`
  // says at that moment, so one opener serves both the success and the failure.
  document_opener::SetOpener([&](const fs::path& file, std::string& reason) {
    opened.push_back(file);
    if (!answer) reason = Sjis("関連付けがありません");
    return answer;
  });

  // No call this year yet: no file to open.
  journal.ExcelButton->Click();
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            Sjis("ファイル " + name + " はまだありません。今年の着信はまだ記録されていません。"));

  ReceiveCall("0311112222");
  WaitUntilHistoryHoldsTheList();
  // The history is written before the journal, so the history being up to date does not yet mean
  // that this year's file exists; it needs a wait of its own.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(work_dir_ / name); }));
  journal.ExcelButton->Click();
  ASSERT_EQ(opened.size(), 1u);
  // Compared as files and not as text, since the same file can be reached by differently spelled
  // paths.
  EXPECT_TRUE(fs::equivalent(opened[0], work_dir_ / name)) << opened[0];
  EXPECT_EQ(boxes_.size(), 1u) << "opened without a word";

  answer = false;
  journal.ExcelButton->Click();
  // The opener refers to locals of this test, so it is taken out before they go.
  document_opener::SetOpener(nullptr);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, Sjis("ファイル " + name + " を開けません: 関連付けがありません。"));
  EXPECT_EQ(boxes_[1].icon, message_box::Icon::Error);
}

// Rows the file refused are shown too: the window shows every call that came.
TEST_F(JournalWindow, ShowsTheCallsWaitingToBeWritten) {
  WriteSettings();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  WaitUntilHistoryHoldsTheList();
  // The year is taken from the call's own line in the list, which begins with the date, so the
  // name fits the call even when the year turns during the run.
  const fs::path file = work_dir_ / ("calls-" + ListLines()[0].substr(0, 4) + ".csv");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(file); }));
  // Held in an optional so that the refusal can be ended partway through the test. It starts only
  // once the first call has made the file; the second call then has nowhere to go but memory.
  std::optional<testing_support::FileWritesRefused> refused(std::in_place, file);
  testing::internal::CaptureStderr();
  ReceiveCall("0300000002");
  TJournalForm& journal = Open(form);
  testing::internal::GetCapturedStderr();
  // The number is not hyphenated, so the file would hold it wrapped as a formula. Looking for the
  // bare digits finds it in either form.
  EXPECT_EQ(testing_support::ReadBytes(file).find("0300000002"), std::string::npos) << "in memory only";
  refused.reset();
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"0300000002", "0300000001"}));
}

TEST_F(JournalWindow, ClosedAndOpenedAgainReadsTheFilesAgain) {
  WriteJournal(2025, "2025/05/01,09:00:00,03-1111-2222,,\r\n");
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  journal.Close();
  EXPECT_FALSE(journal.Visible());
  EXPECT_EQ(journal.List().TotalCount(), 0u) << "the calls are let go while it is closed";

  // Added while the window is closed, so it can show only if opening reads the folder again. The
  // older year must come below the newer one.
  WriteJournal(2024, "2024/05/01,09:00:00,03-3333-4444,,\r\n");
  Open(form);
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"03-1111-2222", "03-3333-4444"}));
}

TEST_F(JournalWindow, KeepsItsPlaceInItsOwnSectionOfTheSettings) {
  WriteSettings("[JOURNAL]\r\nT=50\r\nL=70\r\nH=400\r\nW=600\r\n");
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  // The rectangle is left, top, width, height, while the settings list top first: T=50 and L=70
  // become {70, 50, ...}. The bounds are polled because a window system may apply them late.
  ASSERT_TRUE(WaitUntil([&] {
    return journal.Bounds() == TRect{70, 50, 600, 400};
  })) << journal.Bounds().Left
      << "," << journal.Bounds().Top << " " << journal.Bounds().Width << "x" << journal.Bounds().Height;
  journal.SetBounds(90, 80, 660, 440);
  ASSERT_TRUE(WaitUntil([&] { return journal.Bounds() == TRect{90, 80, 660, 440}; }));

  form.N6Click();
  const settings::IniFile file(SettingsPath());
  // The four values differ from each other and from those the file began with, so a swapped pair
  // or an unsaved value would show. The default of -1 marks a missing key.
  EXPECT_EQ(file.ReadInteger("JOURNAL", "T", -1), 80);
  EXPECT_EQ(file.ReadInteger("JOURNAL", "L", -1), 90);
  EXPECT_EQ(file.ReadInteger("JOURNAL", "H", -1), 440);
  EXPECT_EQ(file.ReadInteger("JOURNAL", "W", -1), 660);
}

TEST_F(JournalWindow, NeverOpenedWritesNoSectionOfItsOwn) {
  WriteSettings();
  TForm1& form = StartLogger();
  form.N6Click();
  // A window that was never made has no place to keep, and the settings must not gain a section of
  // defaults.
  EXPECT_EQ(SettingsText().find("[JOURNAL]"), std::string::npos) << SettingsText();
}

// A file the reader cannot take (here larger than any journal) is named
// beside the count; the others are shown.
TEST_F(JournalWindow, NamesAFileItCannotReadBesideTheCount) {
  WriteJournal(2025, "2025/05/01,09:00:00,03-1111-2222,,\r\n");
  const fs::path unreadable = work_dir_ / "calls-2023.csv";
  testing_support::WriteBytes(unreadable, kHeader);
  // One byte over the limit, the smallest size that is refused. The content is a proper header, so
  // the size is what keeps the file from being read.
  fs::resize_file(unreadable, data_file::kMaxBytes + 1);  // sparse
  WriteSettings();
  TForm1& form = StartLogger();
  TJournalForm& journal = Open(form);
  EXPECT_EQ(ShownNumbers(journal), (std::vector<std::string>{"03-1111-2222"}));
  // The count covers only the calls that were read; the file's name follows after two spaces.
  EXPECT_EQ(Count(journal), Sjis("1 件  読めないファイル: calls-2023.csv"));
}

}  // namespace
