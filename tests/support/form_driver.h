#pragma once

// What a test of forms needs from the toolkit itself: a display to run on,
// and the user's hand (text typed, keys pressed, a window dragged), reached
// only through the toolkit. One implementation per toolkit
// (form_driver_qt.cpp, form_driver_win32.cpp).

#include <string_view>

class TEdit;

namespace testing_support {

// Before the application starts: the display the test program's windows go
// to (Qt: the offscreen platform unless one is named; Windows: the desktop
// it runs on).
void PrepareTestDisplay();

// Replaces the whole text of an edit box as a paste by the user does
// (UTF-8), through the box's own checks of what may be typed.
void EnterText(TEdit& edit, std::string_view utf8);

}  // namespace testing_support
