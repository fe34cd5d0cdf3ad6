// The toolkit-free part of the standard controls: what an edit box's text
// is in CP932, and what a button's click does.

#include "platform/forms/controls.h"

#include "platform/cp932.h"
#include "platform/forms/error_report.h"
#include "platform/forms/form.h"

void TEdit::SetText(std::string_view cp932_text) {
  set_bytes_.assign(cp932_text);
  set_shown_ = cp932::ToUtf8(cp932_text);
  ShowText(set_shown_);
}

std::optional<std::string> TEdit::Text() const {
  const std::string shown = ShownText();
  if (shown == set_shown_) return set_bytes_;
  return cp932::FromUtf8(shown);
}

void TEdit::SetSystemText(std::string_view utf8) {
  // Not set from CP932: Text() converts what is shown, and refuses what CP932 lacks.
  set_bytes_.clear();
  set_shown_.clear();
  ShowText(utf8);
}

std::string TEdit::TextLossy() const {
  const std::string shown = ShownText();
  if (shown == set_shown_) return set_bytes_;
  return cp932::FromUtf8Lossy(shown);
}

void TButton::SetModalResult(int result) { modal_result_ = result; }

void TRadioButton::Click() {
  if (!Enabled()) return;
  SetChecked(true);
  if (OnClick) error_report::Guard(OnClick);
}

void TButton::Click() {
  if (!Enabled()) return;
  if (OnClick) error_report::Guard(OnClick);
  if (modal_result_ == 0) return;
  for (TWinControl* parent = Parent(); parent; parent = parent->Parent()) {
    if (auto* form = dynamic_cast<TForm*>(parent)) {
      form->SetModalResult(modal_result_);
      return;
    }
  }
}
