#pragma once

#include "platform/cp932_wide.h"

// What the Win32 files of the form layer share: the toolkit part of a
// control (its window and font), the window classes, and the conversions of
// CP932 texts to the system's UTF-16 at this edge. Wide-character functions
// throughout: a narrow one would read CP932 bytes in whatever code page the
// PC happens to use.

#include "platform/forms/control.h"
#include "platform/forms/types.h"
#include "platform/forms/udp_receiver.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TForm;
class TMenuItem;

namespace win32 {

// Our own window messages (WM_APP and up, never seen by other programs).
inline constexpr UINT kSocketReady = WM_APP + 1;    // WSAAsyncSelect: a socket can be read
inline constexpr UINT kPostedCall = WM_APP + 3;     // application::Post; LPARAM: the call
inline constexpr UINT kSelectionSettled = WM_APP + 4;  // a list view: its selection, once a change is over

// Window classes registered by the application object.
inline constexpr wchar_t kFormClass[] = L"RingdexForm";
inline constexpr wchar_t kContainerClass[] = L"RingdexContainer";
inline constexpr wchar_t kHiddenClass[] = L"RingdexHidden";

std::wstring Wide(std::string_view cp932);
std::string Cp932Lossy(std::wstring_view wide);
using cp932::Utf8FromWide;
using cp932::WideFromUtf8;
std::wstring WindowTextOf(HWND hwnd);

// The window that owns every form: forms owned by it have no taskbar button
// unless they ask for one, as under the class library of the original.
HWND ApplicationWindow();
// The form whose message loop runs the program, if Run was called.
TForm* MainForm();

// A font for `font` at a screen's dpi (cached for the life of the
// program): the named face where the system has it, else a Japanese face of
// the same pitch.
HFONT FontFor(const TFont& font, UINT dpi);
// The same face with its characters narrowed to `width` (cached too).
HFONT NarrowedFont(HFONT font, LONG width);

// Menu commands arrive as WM_COMMAND with these identifiers.
TMenuItem* MenuItemOfCommand(UINT id);

// The window procedure of forms and containers: routes the controls'
// notifications and draws what a container draws.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// The part every container shares; gives false for what it left alone.
bool HandleContainerMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);

// Hands one message of a message loop to the keyboard navigation of its form
// (Tab, Enter on the default button) or to its window.
void Pump(MSG& msg);

// Creates the window of a child control on `parent` (visible, at 0,0, size
// 0), with the parent's dpi and font, and links it to `impl`.
HWND MakeChild(TControl::Impl& impl, TWinControl* parent, const wchar_t* window_class,
               std::wstring_view text, DWORD style, DWORD ex_style = 0);

// A form and every control on it take the dpi of the monitor the form is
// now on: their fonts and designed bounds at that dpi.
void ChangeDpi(TControl::Impl& form, UINT dpi);

// The form's own messages (close, activation, the message map); false for
// what a form leaves to the containers' handling.
bool HandleFormMessage(TForm& form, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                       LRESULT& result);

// Shows or hides a form the way forms show (centred where asked).
void ShowForm(TForm& form, bool visible);

// A form's outer bounds in designed pixels: its place in those of the
// system's dpi (the virtual screen's), its size in those of its monitor's.
void PlaceForm(TForm& form, const TRect& designed);
TRect FormBounds(const TForm& form);

// Panels draw their bevels; a group box's frame follows its size. Both
// give false for a window that is neither.
bool PaintPanel(HWND hwnd);
void SizeGroupFrame(HWND hwnd);

// A new control identifier for WM_COMMAND (never IDOK or IDCANCEL).
int NextControlId();

// What a Winsock error of bind() means for the UDP component.
TNMUDP::PortProblem BindProblem(int error);

}  // namespace win32

// The toolkit part of every control and form.
struct TControl::Impl {
  enum class Kind { Form, Panel, GroupBox, Label, Edit, Button, RadioButton, CheckBox, Memo, ListView };

  Impl(TControl* control, Kind kind) : control(control), kind(kind) {}
  // Destroys the window, if one was made.
  virtual ~Impl();

  TControl* control;
  Kind kind;
  HWND hwnd = nullptr;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;  // of the monitor the form is on
  HFONT font = nullptr;                // in use; fonts are cached, never deleted here
  std::optional<TFont> own_font;       // set by SetFont; without it the parent's
  std::optional<TRect> designed;       // the bounds given to SetBounds, in designed pixels
  TAlign align = TAlign::None;
  unsigned align_order = 0;  // when it was aligned: the Top controls stand in this order
  // A notification code of WM_COMMAND (BN_CLICKED, EN_CHANGE) from this control.
  std::function<void(int code)> on_command;
  // A notification (WM_NOTIFY) from this control's window, with the answer
  // to give; false leaves it to the system's default.
  virtual bool Notified(NMHDR&, LRESULT&) { return false; }

  static Impl* Of(HWND hwnd);    // the control a window of ours belongs to
  void Attach(HWND window);      // links the window and this part
  void ApplyFont(HFONT new_font);
  // The font description in force: its own, else the nearest container's.
  TFont FontDescription() const;
  // Takes the font in force at the control's dpi and its designed bounds
  // again (after SetFont on it or a container, or a change of dpi).
  virtual void Restyle();
  // A control was made inside this one.
  virtual void ChildAdded(HWND) {}
};
