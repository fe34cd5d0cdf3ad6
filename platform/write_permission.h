#pragma once

// Whether an existing file refuses to be written: on Windows its read-only
// attribute; on Linux a file without any write permission stands for that
// attribute (root could otherwise replace it in a writable folder). A file
// that does not exist refuses nothing.

#include <filesystem>
#include <system_error>

namespace write_permission {

// The refusal as the system words it (on Windows ERROR_FILE_READ_ONLY, on
// Linux what access(2) answers, EACCES for root); empty when the file may
// be written.
std::error_code ExistingFileRefusesWrites(const std::filesystem::path& path);

}  // namespace write_permission
