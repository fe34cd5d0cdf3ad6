#pragma once

// The small value types of the form layer, shared by every component and by
// both toolkits: points and rectangles in pixels, a font description, the
// window messages that the forms' message maps look at, and what a close
// request turns into.

#include "platform/forms/texts.h"

#include <cstdint>
#include <string>

struct TPoint {
  int X = 0;
  int Y = 0;
};

// Left, top, width and height in pixels. For a form these are its outer
// bounds, the frame included, as the desktops this program comes from keep
// them; for a control they are relative to its parent's client area.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A font asked for by name (CP932) and character height in pixels, as a form
// description names it. Where the system lacks the named font, the toolkit
// picks a Japanese font of the same kind (proportional or fixed pitch), so
// the texts never show as empty boxes. TFont{} is the default of every form:
// "ＭＳ Ｐゴシック", 12 pixels.
struct TFont {
  std::string Name{forms_texts::kDefaultFontName};
  int Height = 12;
  bool FixedPitch = false;
};

// The window messages that reach a form's message map (TForm::Dispatch).
// The numbers are those of Windows, so the handlers read as they do there.
namespace wm {
inline constexpr unsigned kQueryEndSession = 17;  // WM_QUERYENDSESSION: may the session end?
inline constexpr unsigned kEndSession = 22;       // WM_ENDSESSION: WParam 1 when it does end
inline constexpr unsigned kTrayIcon = 1025;       // WM_USER + 1: the tray icon's callback message
inline constexpr int kLeftButtonDown = 513;       // WM_LBUTTONDOWN, in LParam of kTrayIcon
inline constexpr int kRightButtonDown = 516;      // WM_RBUTTONDOWN, in LParam of kTrayIcon
}  // namespace wm

// One message as a form's message map sees it.
struct TMessage {
  unsigned Msg = 0;
  std::intptr_t WParam = 0;   // kTrayIcon: the icon's identifier (100)
  std::intptr_t LParam = 0;   // kTrayIcon: the mouse message (513, 516, ...)
  TPoint Cursor;              // kTrayIcon: the cursor in screen pixels when the message came
  std::intptr_t Result = 0;   // kQueryEndSession: 1 lets the session end, 0 refuses
};

// What a close request (the frame's close box, Alt+F4, another program) does
// once the form's OnClose has seen it.
enum class TCloseAction {
  None,      // nothing: the form stays as it is
  Hide,      // the form is hidden; the program goes on
  Minimize,  // the form is minimised
  Free,      // the form closes: a modal form ends its showing, the main form ends the program
};

// The result of a modal showing; 0 while the form is still showing.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
