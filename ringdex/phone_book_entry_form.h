#pragma once

// The dialog that adds the caller of a call line to the phone book, or
// changes the caller's name there: the number, hyphenated and read-only, a
// name box, OK and Cancel. Like the other dialogs it is centred on the
// screen, in the forms' font ("ＭＳ Ｐゴシック", 12 pixels), scaled to the
// screen's dpi on Windows. The caller makes a new one for every showing.

#include "platform/forms/form.h"

#include <string>
#include <string_view>

class TButton;
class TEdit;
class TLabel;

class TPhoneBookEntryForm : public TForm {
 public:
  // `written_number`: the number as the call line shows it; `name`: the
  // name the phone book has for it (empty: none, the dialog adds). CP932.
  TPhoneBookEntryForm(TForm* owner, std::string_view written_number, std::string_view name);

  TLabel* Label1;  // 電話番号
  TEdit* Edit1;    // the number, read-only
  TLabel* Label2;  // 名前
  TEdit* Edit2;    // the name, at most 200 bytes of CP932
  TButton* OKButton;
  TButton* CancelButton;

  // OK: the name as it is stored (StoredName); an empty one is refused with
  // a message and the dialog stays open.
  void OKButtonClick();

  // After ShowModal gave mrOk: the name to store, CP932.
  const std::string& Name() const { return name_; }

  // The most of a name the lookup shows.
  static constexpr std::size_t kMaxNameBytes = 200;

 private:
  std::string name_;
};
