#pragma once

// The journal window ("着信記録"): every call of the journal files in a
// table, newest first, with a search box, a choice of period and the number
// of calls shown; the selected call's number copied, the caller added to
// the phone book, and this year's file opened in the spreadsheet. A call
// that comes while the window is open appears on top at once.

#include "platform/forms/form.h"
#include "ringdex/journal_filter.h"
#include "ringdex/journal_list.h"
#include "ringdex/journal_writer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TButton;
class TEdit;
class TLabel;
class TListView;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;

class TJournalForm : public TForm {
 public:
  // The journal files lie in `journal`'s folder; its rows still waiting to
  // be written are shown with them.
  explicit TJournalForm(const calllog::JournalWriter& journal);

  // ---- Components (owned by the form) ----
  TPanel* Panel1;  // the bar over the table
  TLabel* Label1;  // 検索
  TEdit* Edit1;    // the search
  TRadioButton* RadioToday;
  TRadioButton* RadioPastWeek;
  TRadioButton* RadioThisMonth;
  TRadioButton* RadioAll;
  TLabel* CountLabel;    // "1,234 件"
  TButton* CopyButton;   // 番号をコピー
  TButton* AddButton;    // 電話帳に登録
  TButton* ExcelButton;  // Excel で開く
  TListView* ListView1;
  TPopupMenu* PopupMenu1;  // a row's menu
  TMenuItem* CopyItem;
  TMenuItem* AddItem;

  // The column widths, in designed pixels.
  static constexpr int kDateWidth = 76;
  static constexpr int kTimeWidth = 60;
  static constexpr int kNumberWidth = 156;  // the withheld text whole
  static constexpr int kNameWidth = 160;
  static constexpr int kAreaWidth = 170;

  // Reads the journal files again and shows their calls under the search
  // and the period chosen; the main window calls it before each showing,
  // once the history writer has written every call it was given.
  void Reload();
  // A call that has just come: on top at once, when the search and the
  // period show it.
  void AddCall(const calllog::JournalCall& call);
  // Lets the calls go while the window is closed; Reload reads them again.
  void Unload();

  // "電話帳に登録": the phone book's add dialog for the selected call (the
  // main window's, calllog::RegisterCaller). Until it is set, the button and
  // the menu item are disabled.
  void SetPhoneBookAdder(std::function<void(const calllog::JournalCall& call)> adder);

  // ---- Event handlers ----
  void Edit1Change();
  void PeriodClick();
  void CopyButtonClick();
  void AddButtonClick();
  void ExcelButtonClick();
  void ListView1SelectItem();

  const calllog::JournalList& List() const { return list_; }
  // The call of the selected row, if any.
  std::optional<calllog::JournalCall> SelectedCall() const;
  calllog::JournalPeriod Period() const;

 private:
  void ApplyFilter();
  void ShowCount();
  void EnableActions();
  std::string CellText(std::size_t row, std::size_t column) const;

  const calllog::JournalWriter& journal_;
  calllog::JournalList list_;
  std::vector<std::string> unreadable_;
  std::function<void(const calllog::JournalCall& call)> phone_book_adder_;
};
