#pragma once

// Whether an existing file refuses to be written: on Windows its read-only
// attribute; on Linux a file without any write permission stands for that
// attribute (root could otherwise replace it in a writable folder). A file
// that does not exist refuses nothing.

#include <filesystem>

namespace write_permission {

bool ExistingFileRefusesWrites(const std::filesystem::path& path);

}  // namespace write_permission
