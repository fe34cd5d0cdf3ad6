// The toolkit-free part of the application: the title, the main form, and
// the end of the message loop with its test seam.

#include "platform/forms/application.h"

#include "platform/forms/toolkit.h"

#include <utility>

namespace application {
namespace {

std::string& TitleStorage() {
  static std::string title;
  return title;
}

TForm*& MainFormStorage() {
  static TForm* form = nullptr;
  return form;
}

Terminator& InstalledTerminator() {
  static Terminator terminator;
  return terminator;
}

}  // namespace

const std::string& Title() { return TitleStorage(); }

void SetTitle(std::string_view cp932_title) { TitleStorage().assign(cp932_title); }

void SetMainForm(TForm* form) { MainFormStorage() = form; }

TForm* MainForm() { return MainFormStorage(); }

void Terminate(int exit_code) {
  if (const Terminator& terminator = InstalledTerminator()) {
    terminator(exit_code);
    return;
  }
  toolkit::EndMessageLoop(exit_code);
}

void SetTerminator(Terminator terminator) { InstalledTerminator() = std::move(terminator); }

}  // namespace application
