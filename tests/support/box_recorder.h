#pragma once

// Answers every message box for the life of the object and records what each
// box would have shown, so tests run without a person.

#include "platform/forms/message_box.h"

#include <functional>
#include <vector>

class BoxRecorder {
 public:
  explicit BoxRecorder(std::function<void(const message_box::Shown&)> while_open = {}) {
    message_box::SetResponder([this, while_open](const message_box::Shown& shown) {
      boxes.push_back(shown);
      if (while_open) while_open(shown);
    });
  }
  ~BoxRecorder() { message_box::SetResponder(nullptr); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<message_box::Shown> boxes;
};
