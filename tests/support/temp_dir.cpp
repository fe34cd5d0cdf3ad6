/*
 * Small file helpers for tests: a scoped change of the current folder, whole files written and
 * read as raw bytes, sorted folder listings and CP932 text. A file that cannot be opened or a text
 * without a CP932 form throws, so a broken set-up ends the test at once.
 */
#include "support/temp_dir.h"

#include "platform/cp932.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

// The parts that differ by platform (making the folder, refusing writes)
// are in temp_dir_posix.cpp and temp_dir_win32.cpp.

namespace testing_support {

// The old folder is noted before the change. The current folder belongs to the whole process, so
// nested guards must end in reverse order.
CurrentDirGuard::CurrentDirGuard(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

CurrentDirGuard::~CurrentDirGuard() {
  std::error_code ec;
  // The error code form keeps a destructor from throwing when the old folder is gone.
  std::filesystem::current_path(previous_, ec);
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  // Binary mode keeps line ends as given on Windows too.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // The directory iterator promises no order, so tests could not compare the list without this.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Sjis(std::string_view utf8) {
  auto bytes = cp932::FromUtf8(utf8);
  if (!bytes) throw std::runtime_error("test text has no CP932 form");
  return *bytes;
}

}  // namespace testing_support
