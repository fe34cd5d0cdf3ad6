#pragma once

// The standard controls of the forms: panel, group box, label, edit box,
// button, radio button and check box. Each is made on its parent, which owns
// it, at its designed place (SetBounds). Texts are CP932 bytes.

#include "platform/forms/control.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TForm;

// A raised or lowered edge of one pixel, as a panel's outer and inner bevel.
enum class TBevelCut { None, Lowered, Raised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);
  ~TPanel() override;
  // Outer and inner bevel, one pixel each (the About box: lowered, raised).
  void SetBevel(TBevelCut outer, TBevelCut inner);
};

// A frame with a caption; the radio buttons inside form one choice.
class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* parent, std::string_view caption);
  ~TGroupBox() override;
  std::string Caption() const;
};

class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, std::string_view caption);
  ~TLabel() override;
  void SetCaption(std::string_view caption);
  std::string Caption() const;
  // Sized to its text, growing to the right from its left edge.
  void SetAutoSize(bool auto_size);
  // The labels were laid out for a proportional Japanese font; where only a
  // wider font is installed the text is drawn narrower so that all of it
  // fits the designed width.
  void SetFitToWidth(bool fit);
};

// A single-line edit box.
class TEdit : public TControl {
 public:
  explicit TEdit(TWinControl* parent);
  ~TEdit() override;

  void SetText(std::string_view cp932);
  // The text as CP932. A text that the user has not changed since SetText
  // comes back with exactly the bytes that were set (CP932 writes some
  // characters with two codes; a stored value must not change its code).
  // Nothing when a typed character has no CP932 form.
  std::optional<std::string> Text() const;
  // Shows a text as the system names it (UTF-8; a chosen folder's path):
  // Text() gives nothing for it when CP932 lacks some of its characters.
  void SetSystemText(std::string_view utf8);
  // The text with '?' for characters that CP932 lacks, for messages only.
  std::string TextLossy() const;
  // At most this many CP932 bytes can be typed; characters without a CP932
  // form cannot be typed at all. 0: no limit (the default).
  void SetMaxBytes(std::size_t max_bytes);
  // Which texts may stand in the box, as CP932 (the search box counts a
  // number's digits, not its hyphens): a change by the user to a text that
  // `accepts` refuses is taken back, and characters without a CP932 form
  // cannot be typed at all. Takes the place of a SetMaxBytes limit.
  void SetAcceptance(std::function<bool(std::string_view cp932)> accepts);
  // Shown, and may be selected and copied, but not changed by the user.
  void SetReadOnly(bool read_only);
  // Whether Enter and Escape typed in the box stop here, so that no button
  // of the form reacts to them (the search box).
  void SetSwallowEnterAndEscape(bool swallow);
  // The user changed the text (typed, pasted, deleted), and the box took the
  // change; never for SetText.
  std::function<void()> OnChange;

 private:
  // The toolkit's part (controls_qt.cpp, controls_win32.cpp): the text the
  // box shows, in UTF-8.
  void ShowText(std::string_view utf8);
  std::string ShownText() const;

  // The bytes of the last SetText and the text they showed.
  std::string set_bytes_;
  std::string set_shown_;
};

class TButton : public TControl {
 public:
  TButton(TWinControl* parent, std::string_view caption);
  ~TButton() override;
  void SetCaption(std::string_view caption);
  std::string Caption() const;
  // A click also sets this modal result on the button's form (0: none).
  void SetModalResult(int result);
  // Does what a press by the user does: OnClick, then the modal result.
  void Click();
  std::function<void()> OnClick;

 private:
  int modal_result_ = 0;
};

// A radio button: the radio buttons of one parent form one choice, so
// checking one clears the others of the same parent and no other.
class TRadioButton : public TControl {
 public:
  TRadioButton(TWinControl* parent, std::string_view caption);
  ~TRadioButton() override;
  std::string Caption() const;
  void SetChecked(bool checked);
  bool Checked() const;
  // Does what a click by the user does: checks it, then OnClick.
  void Click();
  // The user checked it (a click, the space or an arrow key).
  std::function<void()> OnClick;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* parent, std::string_view caption);
  ~TCheckBox() override;
  std::string Caption() const;
  void SetChecked(bool checked);
  bool Checked() const;
};
