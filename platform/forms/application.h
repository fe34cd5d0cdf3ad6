#pragma once

// The application: its title, its message loop and the program's end.
//
// The title (CP932 bytes) is "Yobelo" at start, a call's notice line later,
// the search mode while a search message is open. It is the caption of every
// message box.
//
// One TApplication per program, made first in main: it starts the toolkit
// (QApplication on Linux; window classes, common controls, COM and Winsock on
// Windows). Run shows the main form and runs the message loop until
// Terminate, or until the main form closes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;

namespace application {

const std::string& Title();
void SetTitle(std::string_view cp932_title);

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Shows `main_form` and runs the message loop; gives the exit code that
// Terminate was given (0 when the main form closed).
int Run(TForm& main_form);

// The form whose closing ends the program. Run makes its form the main form;
// a test that drives a form without Run names it here (none: no main form).
void SetMainForm(TForm* form);
TForm* MainForm();

// Handles every message that is waiting, then returns.
void ProcessMessages();

// Runs `call` on the user-interface thread from the message loop, after what
// is being handled now (a notice shown once the start has completed).
void Post(std::function<void()> call);

// Ends the message loop of Run with `exit_code`, once the current handler returns.
void Terminate(int exit_code);

// When set, Terminate calls it instead of ending the message loop, so that a
// test sees the program asked to end; an empty function restores the loop's end.
using Terminator = std::function<void(int exit_code)>;
void SetTerminator(Terminator terminator);

// Whether someone can see a window: false on headless platforms (Qt's
// offscreen and minimal), where a modal box would wait for nobody.
bool HasDisplay();

// The desktop session's requests where a session manager speaks to the
// toolkit (a Linux desktop, through Qt). On Windows the end of the session
// reaches the forms' message maps instead (wm::kQueryEndSession, see
// TForm::Dispatch), and these hooks are never called.
struct SessionHooks {
  // Save what must outlive the session; the program goes on running.
  // `allows_interaction` says whether a box may be shown to the user now.
  // False asks the session manager to cancel the end of the session.
  std::function<bool(const std::function<bool()>& allows_interaction)> CommitData;
  // The session ends the program (its quit request, or the message loop
  // ending some other way): the last moment to save. Runs before the
  // windows are closed. Also where the toolkit ends the process itself
  // while the hooks are set (on Linux: the X server went away).
  std::function<void()> Quit;
};
// Replaces the hooks; empty hooks: nothing is done for the session.
void SetSessionHooks(SessionHooks hooks);

}  // namespace application
