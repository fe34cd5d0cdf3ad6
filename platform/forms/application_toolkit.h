#pragma once

// What each toolkit implements behind the toolkit-free part of the
// application (platform/forms/application.cpp). Toolkit code only.

namespace application::toolkit {

// Ends the message loop of Run with `exit_code` once the current handler returns.
void EndMessageLoop(int exit_code);

}  // namespace application::toolkit
