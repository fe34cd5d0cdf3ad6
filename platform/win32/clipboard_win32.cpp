// The clipboard on Windows: the text as CF_UNICODETEXT, in memory the
// clipboard owns once it took it.

#include "platform/forms/clipboard.h"

#include "platform/win32/win32_impl.h"

#include <algorithm>
#include <string>

namespace clipboard {

void SetText(std::string_view cp932) {
  const std::wstring text = win32::Wide(cp932);
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return;
  void* locked = GlobalLock(memory);
  if (!locked) {
    GlobalFree(memory);
    return;
  }
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(locked));
  GlobalUnlock(memory);
  if (!OpenClipboard(win32::ApplicationWindow())) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

}  // namespace clipboard
