// The toolkit-free part of the message boxes: the application title as the
// simple message's caption, and the test seam in front of the toolkit's boxes.

#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/forms/toolkit.h"

#include <utility>

namespace message_box {
namespace {

Responder& CurrentResponder() {
  static Responder responder;
  return responder;
}

Answerer& CurrentAnswerer() {
  static Answerer answerer;
  return answerer;
}

// A test answers the box instead of a person: true when it did.
bool Answered(std::string_view caption, std::string_view text, Icon icon) {
  const Responder& responder = CurrentResponder();
  if (!responder) return false;
  responder(Shown{std::string(caption), std::string(text), icon});
  return true;
}

}  // namespace

void ShowMessage(std::string_view text) { Show(application::Title(), text, Icon::None); }

void Show(std::string_view caption, std::string_view text, Icon icon) {
  if (!Answered(caption, text, icon)) toolkit::ShowModal(caption, text, icon);
}

void ShowModeless(std::string_view caption, std::string_view text, Icon icon) {
  if (!Answered(caption, text, icon)) toolkit::ShowModeless(caption, text, icon);
}

bool Ask(std::string_view caption, std::string_view text) {
  const Responder& responder = CurrentResponder();
  if (!responder) return toolkit::AskModal(caption, text);
  const Shown shown{std::string(caption), std::string(text), Icon::Question, true};
  responder(shown);
  const Answerer& answerer = CurrentAnswerer();
  return answerer && answerer(shown);
}

void SetResponder(Responder responder, Answerer answerer) {
  CurrentResponder() = std::move(responder);
  CurrentAnswerer() = std::move(answerer);
}

}  // namespace message_box
