#pragma once

// The Windows initialization-file format, read and written the way the Windows
// profile functions do it, byte for byte in CP932:
//  - CR LF line ends; section and key names matched without regard to case;
//  - a new section goes at the end of the file, a new key at the end of its
//    section, a key written again is replaced where it stands;
//  - lines we do not know (comments, other keys, blank lines) are kept;
//  - every write replaces the file atomically.

#include "platform/error_reason.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// "%s に書き込めません" with the file's full path (CP932), and the system's
// reason.
class WriteError : public error_reason::Failure {
 public:
  using error_reason::Failure::Failure;
};

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  // Missing file, section or key, or a value that is not an integer: `fallback`.
  // Decimal signed 32-bit, or hexadecimal after "0x"/"0X".
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  // Missing key: `fallback` without trailing spaces; present but empty: the
  // empty text. The value
  // loses blanks at both ends and one pair of enclosing quotes; at most 2047 bytes.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // Each write reaches the file at once. Throws WriteError.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace settings
