#pragma once

// What a test of forms needs from the toolkit itself: a display to run on,
// and the user's hand (keys typed, text typed, a window dragged), reached
// only through the toolkit. One implementation per toolkit
// (form_driver_qt.cpp, form_driver_win32.cpp).

namespace testing_support {

// Before the application starts: the display the test program's windows go
// to (Qt: the offscreen platform unless one is named; Windows: the
// desktop it runs on).
void PrepareTestDisplay();

}  // namespace testing_support
