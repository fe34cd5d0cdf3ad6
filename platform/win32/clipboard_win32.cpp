// The clipboard on Windows: CF_UNICODETEXT, opened for the application's
// window. Another program may hold the clipboard open for a moment (a
// clipboard viewer, a remote desktop), so opening is tried a few times.

#include "platform/forms/clipboard.h"

#include "platform/win32/win32_impl.h"

#include <cstring>

namespace clipboard {
namespace {

class OpenClipboardFor {
 public:
  explicit OpenClipboardFor(HWND owner) {
    for (int tries = 0; tries < 10 && !open_; ++tries) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(10);
    }
  }
  ~OpenClipboardFor() {
    if (open_) ::CloseClipboard();
  }
  OpenClipboardFor(const OpenClipboardFor&) = delete;
  OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

bool SetText(std::string_view cp932) {
  const std::wstring wide = win32::Wide(cp932);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = ::GlobalLock(memory);
  if (target == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  std::memcpy(target, wide.c_str(), bytes);
  ::GlobalUnlock(memory);
  const OpenClipboardFor open(win32::ApplicationWindow());
  if (!open.IsOpen() || !::EmptyClipboard() || ::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  return true;  // the system owns the memory now
}

std::optional<std::string> Text() {
  const OpenClipboardFor open(nullptr);
  if (!open.IsOpen()) return std::nullopt;
  HANDLE memory = ::GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(::GlobalLock(memory));
  if (text == nullptr) return std::nullopt;
  const std::wstring wide(text);
  ::GlobalUnlock(memory);
  return win32::Cp932Lossy(wide);
}

}  // namespace clipboard
