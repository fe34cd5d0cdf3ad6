// The toolkit-free part of a form: what a close request, Enter and Escape
// do, which button is the default, and what the end of the session does.

#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/error_report.h"

bool TForm::CloseRequested() {
  TCloseAction action = TCloseAction::Free;
  if (OnClose) error_report::Guard([&] { OnClose(action); });
  switch (action) {
    case TCloseAction::None:
      return false;
    case TCloseAction::Hide:
      Hide();
      return false;
    case TCloseAction::Minimize:
      Minimize();
      return false;
    case TCloseAction::Free:
      break;
  }
  if (ShowingModal()) {
    // The showing ends as by a cancel; ShowModal hides the form once its
    // loop is over, so that activation goes back to the owner first.
    if (ModalResult() == mrNone) SetModalResult(mrCancel);
    return true;
  }
  Hide();
  if (this == application::MainForm()) application::Terminate(0);
  return true;
}

void TForm::EnterPressed() {
  if (default_button_) default_button_->Click();
}

void TForm::EscapePressed() {
  if (cancel_button_) cancel_button_->Click();
}

void TForm::SetDefaultButton(TButton* button) {
  if (default_button_) ShowAsDefault(*default_button_, false);
  default_button_ = button;
  if (button) ShowAsDefault(*button, true);
}

void TForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case wm::kQueryEndSession:
      // An open dialog or About box must not keep the user from logging
      // off: Windows would name the program as preventing it.
      message.Result = 1;
      break;
    case wm::kEndSession:
      // The session ends now; the system ends what is left running soon
      // after, so the program goes first, in order.
      if (message.WParam != 0 && this == application::MainForm()) application::Terminate(0);
      break;
    default:
      break;
  }
}
