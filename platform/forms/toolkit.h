#pragma once

// What each toolkit implements behind the toolkit-free parts of the form
// layer (platform/forms/*.cpp), which keep the tests' seams in one place.
// Toolkit code only.

#include "platform/forms/document_opener.h"
#include "platform/forms/folder_chooser.h"
#include "platform/forms/message_box.h"

#include <optional>
#include <string>
#include <string_view>

namespace application::toolkit {

// Ends the message loop of Run with `exit_code` once the current handler returns.
void EndMessageLoop(int exit_code);

}  // namespace application::toolkit

namespace message_box::toolkit {

// The box, modal: returns once the user closed it.
void ShowModal(std::string_view caption, std::string_view text, Icon icon);
// The box, left open beside the program's windows; returns at once.
void ShowModeless(std::string_view caption, std::string_view text, Icon icon);
// The question, modal: true when the user chose Yes.
bool AskModal(std::string_view caption, std::string_view text);

}  // namespace message_box::toolkit

namespace folder_chooser::toolkit {

// The platform's own folder chooser.
std::optional<std::string> Ask(const Request& request);

}  // namespace folder_chooser::toolkit

namespace document_opener::toolkit {

// The desktop's own open of a file in its default program.
bool Open(const std::filesystem::path& file, std::string& reason);

}  // namespace document_opener::toolkit
