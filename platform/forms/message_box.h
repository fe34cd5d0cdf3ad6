#pragma once

// Modal message boxes, with a seam that lets tests answer them without a person.
// Texts and captions are CP932 bytes. A box belongs to the program's active
// window, if any, and runs a nested message loop: datagrams and tray messages
// are handled while it is open.

#include <functional>
#include <string>
#include <string_view>

namespace message_box {

enum class Icon { None, Information, Error, Question };

struct Shown {
  std::string caption;
  std::string text;
  Icon icon;
  bool question = false;  // はい and いいえ instead of OK
};

// The simple message: modal, the text and one OK button, the application
// title as caption.
void ShowMessage(std::string_view text);

// A box with an explicit caption and icon (the second-instance notice).
void Show(std::string_view caption, std::string_view text, Icon icon);

// The same box without waiting: it stays open beside the program's windows
// until the user closes it, and the caller goes on at once.
void ShowModeless(std::string_view caption, std::string_view text, Icon icon);

// A question with the buttons はい and いいえ (the system's Yes and No, いいえ
// the default) and the question icon; true when the user chose はい.
bool Ask(std::string_view caption, std::string_view text);

// When set, boxes are not shown: the responder is called instead (while the
// box would be open), so a test can look at the box and at the program then.
// A question is answered by `answerer` (none: いいえ).
using Responder = std::function<void(const Shown&)>;
using Answerer = std::function<bool(const Shown&)>;
void SetResponder(Responder responder, Answerer answerer = {});

}  // namespace message_box
