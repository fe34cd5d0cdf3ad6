#include "platform/forms/error_report.h"

#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/forms/message_box.h"

#include <iostream>

namespace error_report {

std::string TextOf(const std::exception_ptr& error) {
  std::string text;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
      // An exception without a message reads like one with an empty message.
    }
  }
  return text + ".";
}

std::string Log(const std::exception_ptr& error) {
  std::string text = TextOf(error);
  std::cerr << cp932::ToUtf8(text) << std::endl;
  return text;
}

void Report(const std::exception_ptr& error) {
  const std::exception_ptr shown = error ? error : std::current_exception();
  // The report is the last line of defence: nothing may escape from it.
  try {
    const std::string text = Log(shown);
    message_box::Show(application::Title(), text, message_box::Icon::Error);
  } catch (...) {
    std::cerr << "error report failed" << std::endl;
  }
}

bool Guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    Report(std::current_exception());
    return false;
  }
}

}  // namespace error_report
