#include "ringdex/phone_book_entry_form.h"

#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"
#include "ringdex/phone_book_writer.h"
#include "ringdex/texts.h"

TPhoneBookEntryForm::TPhoneBookEntryForm(TForm* owner, std::string_view written_number, std::string_view name)
    : TForm(TBorderStyle::Dialog, owner) {
  SetCaption(name.empty() ? texts::kEntryAddCaption : texts::kEntryRenameCaption);
  SetClientSize(321, 105);
  SetCentredOnScreen(true);

  Label1 = new TLabel(this, texts::kEntryNumberLabel);
  Label1->SetBounds(12, 15, 60, 12);
  Edit1 = new TEdit(this);
  Edit1->SetBounds(76, 11, 233, 20);
  Edit1->SetText(written_number);
  Edit1->SetReadOnly(true);

  Label2 = new TLabel(this, texts::kEntryNameLabel);
  Label2->SetBounds(12, 45, 60, 12);
  Edit2 = new TEdit(this);
  Edit2->SetBounds(76, 41, 233, 20);
  Edit2->SetMaxBytes(kMaxNameBytes);
  Edit2->SetText(name);

  OKButton = new TButton(this, "OK");
  OKButton->SetBounds(153, 72, 75, 25);
  OKButton->OnClick = [this] { OKButtonClick(); };
  CancelButton = new TButton(this, texts::kCancelButton);
  CancelButton->SetBounds(234, 72, 75, 25);
  CancelButton->SetModalResult(mrCancel);
  SetDefaultButton(OKButton);
  SetCancelButton(CancelButton);
  SetTabOrder({Edit2, OKButton, CancelButton, Edit1});
  SetActiveControl(Edit2);
}

void TPhoneBookEntryForm::OKButtonClick() {
  name_ = calllog::StoredName(Edit2->TextLossy());
  if (name_.empty()) {
    message_box::ShowMessage(texts::kEntryNameMissing);
    Edit2->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}
