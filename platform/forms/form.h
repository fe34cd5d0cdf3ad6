#pragma once

// A top-level window: the logger's main window, the About box, the settings
// editor's dialog. A form class derives from TForm, creates its components in
// its constructor (they are owned by the form) and binds its handlers.
//
// Bounds (TControl::SetBounds, Bounds) are the OUTER bounds, frame included,
// on every window manager: what is saved at the end is what is applied at the
// next start, and a window put at 0,0 shows its whole title bar.

#include "platform/forms/control.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class TButton;
class TMainMenu;

enum class TBorderStyle {
  // Sizeable frame without system menu, close, minimise or maximise box.
  SizeableNoIcons,
  // Fixed size, a close box, no minimise or maximise box.
  Dialog,
  // A window of its own: a sizeable frame with the system menu, the close,
  // minimise and maximise boxes (the journal window).
  Sizeable,
};

class TForm : public TWinControl {
 public:
  // `owner`: the form that owns this one (a modal box belongs to the main
  // window); none for a program's main form.
  explicit TForm(TBorderStyle style, TForm* owner = nullptr);
  ~TForm() override;

  void SetCaption(std::string_view caption);
  std::string Caption() const;

  // The client area's size; the frame grows around it.
  void SetClientSize(int width, int height);
  // Centres the frame on the screen each time the form is shown.
  void SetCentredOnScreen(bool centred);
  // Without a taskbar button (the logger lives in the tray).
  void SetShowInTaskbar(bool show);

  // Shown normally (also out of a minimised state) or hidden. TControl's
  // Show, Hide and Visible work too; Visible stays true while minimised.
  void ShowNormal();
  void Minimize();
  bool IsMinimized() const;
  // Shown normally, over the other windows, and made the active window.
  void BringToFront();
  // Repaints at once.
  void Refresh();

  // Shows the form modally: the other forms of the program take no input,
  // the message loop keeps running (datagrams, tray messages), and the call
  // returns once ModalResult is set or the form is closed.
  int ShowModal();
  void SetModalResult(int result);
  int ModalResult() const;

  // A close request, as if from the frame's close box. OnClose decides.
  void Close();

  // Enter presses this button (none: Enter presses nothing).
  void SetDefaultButton(TButton* button);
  // Escape presses this button (none: Escape does nothing).
  void SetCancelButton(TButton* button) { cancel_button_ = button; }
  // The order in which Tab visits the controls (containers are visited where
  // their first control stands); without it, the order of creation.
  void SetTabOrder(std::initializer_list<TControl*> order);
  // The control that has the focus when the form first becomes active (the
  // frame's own focus otherwise, where no key reaches a control). Later
  // activations return the focus to the control that had it.
  void SetActiveControl(TControl* control);

  // Events.
  std::function<void()> OnShow;      // each time the form becomes visible
  std::function<void()> OnActivate;  // each time it becomes the active window
  // A close request; `action` comes in as Free for a form that is not
  // modal and the main form, the handler may turn it into Hide, Minimize or None.
  std::function<void(TCloseAction& action)> OnClose;

  // The form's message map: the end of the session and the tray icon's
  // callback come here (see wm::). By default a form lets the session end
  // (kQueryEndSession answered 1), and the main form ends the program when
  // it does end (kEndSession with WParam 1), saving nothing: a form with
  // something to keep answers the query itself, as the logger's main form
  // does, and may refuse. Other messages mean nothing to a form by default.
  virtual void Dispatch(TMessage& message);

  // ---- What the toolkit reports; form.cpp decides what it does ----
  // A close request from outside (the frame's close box, Alt+F4, another
  // program) or from Close: OnClose turns it into an action. True when the
  // form goes (Free: hidden, a modal showing ends with mrCancel, the main
  // form ends the program); false when it stays, hidden or minimised.
  bool CloseRequested();
  // Enter typed where no control takes it: the default button, if any.
  void EnterPressed();
  // Escape typed where no control takes it: the cancel button, if any.
  void EscapePressed();

 private:
  friend class TMainMenu;

  // The toolkit's part (form_qt.cpp, form_win32.cpp).
  bool ShowingModal() const;
  void ShowAsDefault(TButton& button, bool is_default);

  TButton* default_button_ = nullptr;
  TButton* cancel_button_ = nullptr;
};
