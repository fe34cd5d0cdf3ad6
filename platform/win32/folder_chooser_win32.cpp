// The folder chooser on Windows: the shell's folder browser, starting at the
// desktop, offering file-system folders only.

#include "platform/forms/toolkit.h"

#include "platform/forms/form.h"
#include "platform/win32/win32_impl.h"

#include <shlobj.h>

namespace folder_chooser::toolkit {

std::optional<std::string> Ask(const Request& request) {
  const std::wstring prompt = win32::Wide(request.prompt);
  BROWSEINFOW info{};
  info.hwndOwner = request.owner ? request.owner->GetImpl()->hwnd : GetActiveWindow();
  info.pidlRoot = nullptr;  // the desktop
  info.lpszTitle = prompt.c_str();
  // Only file-system folders: OK stays disabled for other items.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, path) != FALSE;
  CoTaskMemFree(chosen);
  if (!ok) return std::nullopt;
  return win32::Utf8FromWide(path);
}

}  // namespace folder_chooser::toolkit
