#pragma once

// The folder of the running executable, found by asking the system, not from
// the command line or the current folder.

#include <filesystem>

namespace program_folder {

// The executable's folder (absolute). Throws std::runtime_error when the
// system cannot tell.
std::filesystem::path ExecutableDir();

}  // namespace program_folder
