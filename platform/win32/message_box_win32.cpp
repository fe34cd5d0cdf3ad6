// Message boxes on Windows: MessageBoxW, owned by the program's active
// window (disabled while the box is open), else modal to the whole task.
// The box runs its own message loop: datagrams and tray messages go on.

#include "platform/forms/toolkit.h"

#include "platform/win32/win32_impl.h"

#include <thread>

namespace message_box {
namespace {

UINT IconStyle(Icon icon) {
  switch (icon) {
    case Icon::Information: return MB_ICONINFORMATION;
    case Icon::Error: return MB_ICONERROR;
    case Icon::Question: return MB_ICONQUESTION;
    case Icon::None: break;
  }
  return 0;
}

}  // namespace

namespace toolkit {

void ShowModal(std::string_view caption, std::string_view text, Icon icon) {
  HWND owner = GetActiveWindow();
  const UINT style = MB_OK | IconStyle(icon) | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL);
  MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), style);
}

bool AskModal(std::string_view caption, std::string_view text) {
  HWND owner = GetActiveWindow();
  // The system's own button texts (はい, いいえ on a Japanese Windows); No
  // is the default, so that a stray Enter changes nothing.
  const UINT style =
      MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_SETFOREGROUND | (owner ? 0 : MB_TASKMODAL);
  return MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), style) == IDYES;
}

void ShowModeless(std::string_view caption, std::string_view text, Icon icon) {
  // A box on a thread of its own: the caller goes on at once, and the box
  // stays beside the program's windows until the user closes it.
  std::thread([caption = win32::Wide(caption), text = win32::Wide(text),
               style = MB_OK | IconStyle(icon) | MB_SETFOREGROUND | MB_TOPMOST] {
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
  }).detach();
}

}  // namespace toolkit
}  // namespace message_box
