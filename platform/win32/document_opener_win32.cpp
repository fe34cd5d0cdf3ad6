// Opening a file in its default program on Windows: the shell's "open" of
// the file's type, as a double click in Explorer does (a spreadsheet for
// .csv). Paths go to the shell in UTF-16.

#include "platform/forms/toolkit.h"

#include "platform/error_reason.h"

#include <windows.h>
#include <shellapi.h>

#include <system_error>

namespace document_opener::toolkit {

bool Open(const std::filesystem::path& file, std::string& reason) {
  const std::wstring path = std::filesystem::absolute(file).wstring();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No box of the shell's own: the form shows the user why.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return true;
  reason = error_reason::SystemText({static_cast<int>(GetLastError()), std::system_category()});
  return false;
}

}  // namespace document_opener::toolkit
