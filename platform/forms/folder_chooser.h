#pragma once

// The platform's modal folder chooser (the shell's folder browser on
// Windows), with a seam that lets tests answer it.

#include <functional>
#include <optional>
#include <string>

class TForm;

namespace folder_chooser {

struct Request {
  TForm* owner = nullptr;  // the chooser is modal over this form
  std::string prompt;      // CP932, shown above the folders
};

// Asks for a file-system folder, starting at the desktop (or the user's home
// folder). Gives its full path as the system names it, in UTF-8 (it goes into
// an edit box by TEdit::SetSystemText, so that a name CP932 cannot write is
// refused when stored rather than stored damaged), or nothing when the user
// cancelled.
std::optional<std::string> Choose(const Request& request);

// When set, Choose calls it instead of opening the chooser; an empty
// function restores the chooser.
using Chooser = std::function<std::optional<std::string>(const Request&)>;
void SetChooser(Chooser chooser);

}  // namespace folder_chooser
