// Opening a file in its default program on Windows: the shell's "open" of
// the file's type, as a double click in Explorer does (a spreadsheet for
// .csv). Paths go to the shell in UTF-16.

#include "platform/forms/toolkit.h"

#include "platform/cp932_wide.h"

#include <windows.h>
#include <shellapi.h>

namespace document_opener::toolkit {
namespace {

std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide(text ? text : L"", length);
  if (text) LocalFree(text);
  while (!wide.empty() &&
         (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' || wide.back() == L'.')) {
    wide.pop_back();
  }
  return cp932::FromWideLossy(wide);
}

}  // namespace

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
  reason = SystemText(GetLastError());
  return false;
}

}  // namespace document_opener::toolkit
