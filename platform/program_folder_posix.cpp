#include "platform/program_folder.h"

#include <stdexcept>
#include <system_error>

namespace program_folder {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find the program's folder: " + ec.message());
  return exe.parent_path();
}

}  // namespace program_folder
