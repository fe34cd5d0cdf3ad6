#pragma once

// Windows only: a file held open by "another program" (an editor, a virus
// scanner, a backup tool), sharing reads only, so that it can be read but
// neither written, replaced, renamed nor removed while it is held. This is
// how a write fails on Windows for every user, administrators included.

#include <filesystem>

namespace testing_support {

class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& file);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // Lets the file go before the object ends.
  void Release();

 private:
  void* handle_;
};

}  // namespace testing_support
