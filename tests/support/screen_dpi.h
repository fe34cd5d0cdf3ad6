#pragma once

// The dpi of the screen a Windows test program runs on (the Wine prefix's
// LogPixels), and designed pixels of the forms scaled to it, worked out
// apart from the components' own arithmetic. Windows only.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace testing_support {

inline UINT ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// A designed length at `dpi`, to the nearest pixel (halves up).
inline int Scaled(int designed, UINT dpi) { return (designed * static_cast<int>(dpi) + 48) / 96; }

// Whether the screen has the dpi the test was started for
// (RINGDEX_TEST_DPI): a run meant for 144 dpi in a prefix that Wine took at
// 96 would show nothing.
inline ::testing::AssertionResult ScreenHasTheDpiAskedFor() {
  const char* wanted = std::getenv("RINGDEX_TEST_DPI");
  if (!wanted) return ::testing::AssertionSuccess() << "no dpi asked for";
  const UINT dpi = ScreenDpi();
  if (dpi == static_cast<UINT>(std::atoi(wanted))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen has " << dpi << " dpi, not the " << wanted << " asked for";
}

}  // namespace testing_support
