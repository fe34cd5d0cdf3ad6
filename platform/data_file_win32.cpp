#include "platform/data_file.h"

// Reading on Windows: the file opened through its UTF-16 name, sharing reads,
// writes and deletes, so that another program (or our own replace) is never
// kept from its work by a read. Only a file on a disk is read: a folder, a
// device or a pipe counts as a file that cannot be read.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace data_file {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

Contents Unreadable() { return Contents{}; }

}  // namespace

Contents Read(const std::filesystem::path& file, std::size_t max_bytes) {
  const Handle handle(::CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    Contents missing;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) missing.status = Status::kMissing;
    return missing;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(handle.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !::GetFileSizeEx(handle.get(), &size) ||
      size.QuadPart < 0 || static_cast<std::uintmax_t>(size.QuadPart) > max_bytes) {
    return Unreadable();
  }
  try {
    // One byte more than the size, so that a file read whole shows as a short
    // read and needs no second call to find its end.
    std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(size.QuadPart) + 1, 4096);
    Contents contents{Status::kRead, std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (;;) {
      if (contents.size == capacity) {
        // It grew since its size was taken.
        if (capacity > max_bytes) return Unreadable();
        const std::size_t larger_size = std::min(capacity * 2, max_bytes + 1);
        auto larger = std::make_unique_for_overwrite<char[]>(larger_size);
        std::memcpy(larger.get(), contents.data.get(), contents.size);
        contents.data = std::move(larger);
        capacity = larger_size;
      }
      const std::size_t room = capacity - contents.size;
      const DWORD want = room > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(room);
      DWORD got = 0;
      if (!::ReadFile(handle.get(), contents.data.get() + contents.size, want, &got, nullptr)) {
        return Unreadable();
      }
      if (got == 0) break;
      contents.size += got;
      if (contents.size < capacity && contents.size >= static_cast<std::size_t>(size.QuadPart)) break;
    }
    if (contents.size > max_bytes) return Unreadable();
    return contents;
  } catch (const std::bad_alloc&) {
    return Unreadable();
  }
}

}  // namespace data_file
