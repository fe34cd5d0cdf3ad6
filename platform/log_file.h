#pragma once

// Appending to a log file that several processes write at once (the logger
// and the settings editor share one), with a size cap and one older file.
//
// A line is appended whole: no line of another process comes inside it.
// When a line would take the file past the cap, the file is first renamed
// to "<name>.1" (replacing the older one) and a new file begins; a line
// longer than the cap still goes to a new file of its own. A file that
// cannot be renamed (another program holds it without sharing that) takes
// the line all the same and grows past the cap until it can. The processes
// take turns for the check of the size, the rename and the write, so that
// two of them never both rename the same file.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace log_file {

// The name the file is renamed to when it is full: "<file>.1".
std::filesystem::path OlderFile(const std::filesystem::path& file);

// Appends `line` (ending with its line break) to `file`, made if missing.
// Returns the system's error when the line could not be written.
std::error_code Append(const std::filesystem::path& file, std::string_view line, std::uintmax_t max_bytes);

}  // namespace log_file
