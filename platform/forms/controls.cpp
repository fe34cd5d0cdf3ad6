// The toolkit-free part of the standard controls.

#include "platform/forms/controls.h"

#include "platform/forms/error_report.h"
#include "platform/forms/form.h"

void TButton::SetModalResult(int result) { modal_result_ = result; }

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
