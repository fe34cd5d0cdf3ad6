#pragma once

// Windows only: the name of a mutex of the user's session that stands for a
// file or a folder, for processes that take turns on it (the settings
// folder's lock, the log). The same path gives the same name however it was
// written (letter case, separators, relative, a trailing separator); the
// name ends in a hash of the path, since a mutex name may hold no '\' and is
// limited in length.

#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform_win32 {

inline std::wstring MutexNameOf(std::wstring_view prefix, const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  std::wstring text = full.lexically_normal().native();
  while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : text) {
    hash ^= static_cast<std::uint64_t>(c == L'/' ? L'\\' : std::towupper(c));
    hash *= 1099511628211ull;
  }
  return std::wstring(prefix) + std::to_wstring(hash);
}

}  // namespace platform_win32
