#pragma once

// Pixels at the screen's resolution. The forms give every position, size
// and font height in pixels of a 96-dpi screen; on a screen of another dpi
// (a laptop at 125 or 150 % scaling) the Win32 components scale them by the
// dpi of the window's monitor, and the program declares itself aware of it,
// so that Windows neither stretches the windows into a blur nor leaves them
// at their small size.
//
// Rounding is to the nearest pixel both ways, so that a designed value made
// pixels at any dpi of 96 or more and taken back is the same integer: the
// window bounds saved at the end are the ones applied at the next start.

#include <windows.h>

namespace win32 {

// The dpi the forms are laid out for.
inline constexpr UINT kDesignedDpi = USER_DEFAULT_SCREEN_DPI;

// A designed length in pixels at `dpi`.
int ToScreen(int designed, UINT dpi);
// Pixels at `dpi` as a designed length: ToDesigned(ToScreen(v, d), d) == v
// for every d >= kDesignedDpi.
int ToDesigned(int pixels, UINT dpi);

// The dpi of the primary screen at log-on, which the virtual screen's
// coordinates follow.
UINT SystemDpi();
// The dpi of the monitor a window is on (Windows 10 1607 and later), else
// the system's.
UINT WindowDpi(HWND hwnd);
// The dpi of the monitor holding most of `screen_rect`, else the system's.
UINT DpiOfPlace(const RECT& screen_rect);

// The frame around a client rectangle at `dpi` (AdjustWindowRectExForDpi
// where Windows has it).
void AdjustFrameForDpi(RECT& rect, DWORD style, bool has_menu, DWORD ex_style, UINT dpi);

// The program's icon (resource 1; the system's application icon without
// one) at the small-icon size of the system's dpi, as the notification
// area shows it.
HICON SmallProgramIcon();

}  // namespace win32
