/*
 * Shows the journal's calls in a table that stores no text of its own: it asks CellText for each
 * cell by row index into the filtered list_. Reload fills list_ from the files and the waiting
 * rows, and ApplyFilter narrows it whenever the search or the period changes. Each change to list_
 * must therefore be followed by the matching change to the table's row count, then by ShowCount.
 * EnableActions follows the selection and whether an adder is set.
 */
#include "ringdex/journal_form.h"

#include "platform/forms/clipboard.h"
#include "platform/forms/controls.h"
#include "platform/forms/document_opener.h"
#include "platform/forms/list_view.h"
#include "platform/forms/menu.h"
#include "platform/forms/message_box.h"
#include "platform/local_time.h"
#include "ringdex/call_line.h"
#include "ringdex/journal_reader.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// "12,345": the count as the office reads numbers.
std::string Grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right, so the positions still to come do not shift: "1234567" becomes
  // "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer stay as they are.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

TJournalForm::TJournalForm(const calllog::JournalWriter& journal)
    : TForm(TBorderStyle::Sizeable), journal_(journal) {
  SetCaption(texts::kJournalCaption);
  // A window of its own, found on the taskbar like any other.
  SetShowInTaskbar(true);

  // The bar: the search and the period on its first line, the count and
  // the actions on its second.
  Panel1 = new TPanel(this);
  Panel1->SetBounds(0, 0, 640, 58);
  Panel1->SetBevel(TBevelCut::None, TBevelCut::None);
  Panel1->SetAlign(TAlign::Top);

  Label1 = new TLabel(Panel1, texts::kJournalSearchLabel);
  Label1->SetBounds(8, 9, 30, 18);
  Edit1 = new TEdit(Panel1);
  Edit1->SetBounds(40, 6, 160, 22);
  Edit1->SetSwallowEnterAndEscape(true);
  Edit1->OnChange = [this] { Edit1Change(); };

  RadioToday = new TRadioButton(Panel1, texts::kJournalToday);
  RadioToday->SetBounds(214, 8, 56, 18);
  RadioPastWeek = new TRadioButton(Panel1, texts::kJournalPastWeek);
  RadioPastWeek->SetBounds(274, 8, 76, 18);
  RadioThisMonth = new TRadioButton(Panel1, texts::kJournalThisMonth);
  RadioThisMonth->SetBounds(354, 8, 56, 18);
  RadioAll = new TRadioButton(Panel1, texts::kJournalAll);
  RadioAll->SetBounds(414, 8, 68, 18);
  // Checked before the handlers are connected below, so this cannot run PeriodClick, whose
  // ApplyFilter needs the ListView1 that is made further down.
  RadioAll->SetChecked(true);
  for (TRadioButton* radio : {RadioToday, RadioPastWeek, RadioThisMonth, RadioAll}) {
    radio->OnClick = [this] { PeriodClick(); };
  }

  CountLabel = new TLabel(Panel1, "");
  CountLabel->SetBounds(8, 38, 0, 0);
  CountLabel->SetAutoSize(true);

  CopyButton = new TButton(Panel1, texts::kJournalCopyNumber);
  CopyButton->SetBounds(214, 32, 96, 23);
  CopyButton->OnClick = [this] { CopyButtonClick(); };
  AddButton = new TButton(Panel1, texts::kJournalAddToPhoneBook);
  AddButton->SetBounds(314, 32, 96, 23);
  AddButton->OnClick = [this] { AddButtonClick(); };
  ExcelButton = new TButton(Panel1, texts::kJournalOpenInExcel);
  ExcelButton->SetBounds(414, 32, 96, 23);
  ExcelButton->OnClick = [this] { ExcelButtonClick(); };

  ListView1 = new TListView(this);
  ListView1->SetAlign(TAlign::Client);
  ListView1->AddColumn(texts::kJournalDate, kDateWidth);
  ListView1->AddColumn(texts::kJournalTime, kTimeWidth);
  ListView1->AddColumn(texts::kJournalNumber, kNumberWidth);
  ListView1->AddColumn(texts::kJournalName, kNameWidth);
  ListView1->AddColumn(texts::kJournalArea, kAreaWidth);
  ListView1->OnData = [this](std::size_t row, std::size_t column) { return CellText(row, column); };
  ListView1->OnSelectItem = [this] { ListView1SelectItem(); };
  // PopupMenu1 is made after this line; the lambda reads the member only when a menu is asked for.
  ListView1->OnContextPopup = [this](std::size_t, TPoint at) { PopupMenu1->Popup(at); };

  PopupMenu1 = new TPopupMenu(this);
  CopyItem = PopupMenu1->Add(texts::kJournalCopyNumber);
  CopyItem->OnClick = [this] { CopyButtonClick(); };
  AddItem = PopupMenu1->Add(texts::kJournalAddToPhoneBook);
  AddItem->OnClick = [this] { AddButtonClick(); };

  SetTabOrder({Edit1, RadioToday, RadioPastWeek, RadioThisMonth, RadioAll, CopyButton, AddButton, ExcelButton,
               ListView1});
  SetActiveControl(Edit1);  // typing searches at once
  // With no row selected and no adder set yet, copying and adding start disabled. ExcelButton is
  // not touched here, as it needs no selected call.
  EnableActions();
  ShowCount();
}

// The column numbers follow the order of the AddColumn calls in the constructor, so a column added
// or moved there must be changed here too. The row must be below list_.ShownCount().
std::string TJournalForm::CellText(std::size_t row, std::size_t column) const {
  const calllog::JournalCall& call = list_.Shown(row);
  switch (column) {
    case 0:
      return call.date;
    case 1:
      return call.time;
    case 2:
      return call.number;
    case 3:
      return call.name;
    default:
      return call.area;
  }
}

// The files are read before the waiting rows are fetched. A row written between the two steps
// would be found in neither, which is why the writing must have come to rest before this is
// called.
void TJournalForm::Reload() {
  calllog::JournalRead read = calllog::ReadJournal(journal_.Folder());
  // The rows that could not be written yet are the newest calls.
  std::vector<calllog::JournalCall> waiting = journal_.WaitingCalls();
  // Turns the waiting rows newest first, so that the file rows can follow them: waiting 10:01,
  // 10:05 and file rows 09:50, 09:40 give 10:05, 10:01, 09:50, 09:40.
  std::reverse(waiting.begin(), waiting.end());
  waiting.insert(waiting.end(), std::make_move_iterator(read.calls.begin()),
                 std::make_move_iterator(read.calls.end()));
  // Stored before ApplyFilter, whose ShowCount puts these names after the count.
  unreadable_ = std::move(read.unreadable);
  list_.Load(std::move(waiting));
  ApplyFilter();
}

// The list is emptied before the table is told, and the actions are disabled since no row is left
// to select. The names in unreadable_ stay until the next Reload.
void TJournalForm::Unload() {
  list_.Load({});
  ListView1->ResetRows(0);
  ShowCount();
  EnableActions();
}

void TJournalForm::AddCall(const calllog::JournalCall& call) {
  // False means that the search or the period hides the call, so the table and the count stay as
  // they are. Otherwise exactly one row goes in at the top, which keeps the table's row numbers
  // equal to the list's.
  if (!list_.AddNewest(call)) return;
  ListView1->InsertRowsAtTop(1);
  ShowCount();
}

// An empty function is accepted and disables adding again, because EnableActions tests the adder
// each time.
void TJournalForm::SetPhoneBookAdder(std::function<void(const calllog::JournalCall& call)> adder) {
  phone_book_adder_ = std::move(adder);
  EnableActions();
}

calllog::JournalPeriod TJournalForm::Period() const {
  if (RadioToday->Checked()) return calllog::JournalPeriod::kToday;
  if (RadioPastWeek->Checked()) return calllog::JournalPeriod::kPastWeek;
  if (RadioThisMonth->Checked()) return calllog::JournalPeriod::kThisMonth;
  return calllog::JournalPeriod::kAll;
}

void TJournalForm::ApplyFilter() {
  // Characters CP932 lacks cannot be typed, and no call holds them.
  const std::string typed = Edit1->TextLossy();
  // The period's start is worked out from the clock at each call: with the past week chosen on the
  // 10th, it is the 4th.
  list_.SetFilter({calllog::JournalSearch(typed), calllog::PeriodStart(Period(), local_time::Now())});
  // Comes after SetFilter, because the row count and the cells the table asks for both belong to
  // the newly filtered list.
  ListView1->ResetRows(list_.ShownCount());
  ShowCount();
  EnableActions();
}

// With files a and b unreadable, the count is followed by two spaces, the unreadable label and "a,
// b"; with none, the count stands alone.
void TJournalForm::ShowCount() {
  std::string text = Grouped(list_.ShownCount());
  text += ' ';
  text += texts::kJournalCountClose;
  for (std::size_t i = 0; i < unreadable_.size(); ++i) {
    text += i == 0 ? std::string("  ") + std::string(texts::kJournalUnreadable) + " " : std::string(", ");
    text += unreadable_[i];
  }
  CountLabel->SetCaption(text);
}

std::optional<calllog::JournalCall> TJournalForm::SelectedCall() const {
  const std::optional<std::size_t> row = ListView1->Selected();
  // The table's selection can briefly lie past the end of the list, as in Unload, where the list
  // is emptied before the rows are reset. The call is returned as a copy, so it stays valid when
  // the list changes.
  if (!row || *row >= list_.ShownCount()) return std::nullopt;
  return list_.Shown(*row);
}

// The actions need a selected call with a number (not a withheld one), as
// the call list's menu does.
void TJournalForm::EnableActions() {
  const std::optional<calllog::JournalCall> call = SelectedCall();
  const bool has_number = call && calllog::ShownNumberOf(call->number).has_value();
  CopyButton->SetEnabled(has_number);
  CopyItem->SetEnabled(has_number);
  AddButton->SetEnabled(has_number && phone_book_adder_ != nullptr);
  AddItem->SetEnabled(has_number && phone_book_adder_ != nullptr);
}

void TJournalForm::Edit1Change() { ApplyFilter(); }

void TJournalForm::PeriodClick() { ApplyFilter(); }

void TJournalForm::ListView1SelectItem() { EnableActions(); }

void TJournalForm::CopyButtonClick() {
  const std::optional<calllog::JournalCall> call = SelectedCall();
  if (!call) return;
  if (const std::optional<calllog::CallLineNumber> number = calllog::ShownNumberOf(call->number)) {
    // Copies the digits that ShownNumberOf found, not the text of the number column.
    clipboard::SetText(number->digits);
  }
}

void TJournalForm::AddButtonClick() {
  const std::optional<calllog::JournalCall> call = SelectedCall();
  // Tests the same conditions as EnableActions, so a click without a usable number or an adder
  // does nothing. The adder receives the local copy, which a Reload during the dialog cannot
  // change.
  if (call && phone_book_adder_ && calllog::ShownNumberOf(call->number)) phone_book_adder_(*call);
}

// This year's file, in the program the desktop opens a .csv file with.
void TJournalForm::ExcelButtonClick() {
  // The year comes from the clock, not from the selected row or the chosen period.
  const std::string name = calllog::JournalFileName(calllog::JournalYear(local_time::Now()));
  const std::filesystem::path file = journal_.Folder() / name;
  std::string text(texts::kJournalFileOpen);
  text += ' ';
  text += name;
  text += ' ';
  std::error_code error;
  // With the error_code form nothing is thrown: a missing file and one whose status cannot be read
  // both give false and lead to the message that there is no file yet.
  if (!std::filesystem::is_regular_file(file, error)) {
    text += texts::kJournalNoFileYetClose;
    message_box::Show(texts::kJournalCaption, text, message_box::Icon::Information);
    return;
  }
  std::string reason;
  if (document_opener::Open(file, reason)) return;
  text += texts::kJournalCannotOpenClose;
  // The colon and the reason are left out when the opener gives none, so the sentence still ends
  // properly with the full stop.
  if (!reason.empty()) text += ": " + reason;
  text += texts::kJournalFullStop;
  message_box::Show(texts::kJournalCaption, text, message_box::Icon::Error);
}
