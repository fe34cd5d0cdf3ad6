#include "platform/atomic_file.h"
#include "platform/atomic_file_platform.h"
#include "platform/file_handle_win32.h"
#include "platform/file_io_win32.h"

// The replace on Windows: a temporary file in the target's folder, flushed
// with FlushFileBuffers, then moved over the target with MoveFileExW
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which also puts the
// folder's entry on disk). Where the folder takes no new file, the file is
// rewritten in place, as on Linux. Paths go to the system in UTF-16 only.
//
// Virus scanners, indexers and backup tools open a file for a moment just
// after it changed, and while they do it cannot be replaced: the move is
// tried again for about half a second before the failure counts.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

namespace atomic_file {
namespace {

using platform_win32::LastError;
using platform_win32::WriteAll;

platform::Write WriterTo(HANDLE file) {
  return [file](std::string_view bytes) { return WriteAll(file, bytes); };
}

// A new file gets the folder's usual attributes; a replaced one keeps its own
// (hidden, archive and the like), as a replaced file keeps its mode on Linux.
void TakeTargetAttributes(const std::filesystem::path& temp, const std::filesystem::path& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  ::SetFileAttributesW(temp.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// ".<name>.XXXXXX", as on Linux: six letters or digits.
constexpr std::size_t kTailLength = 6;

std::wstring TempPrefix(const std::filesystem::path& target) {
  return L"." + target.filename().native() + L".";
}

std::wstring RandomTail(std::random_device& random) {
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::wstring tail;
  for (std::size_t i = 0; i < kTailLength; ++i) tail += kLetters[random() % 62];
  return tail;
}

bool IsTempTail(std::wstring_view tail) {
  return tail.size() == kTailLength && std::all_of(tail.begin(), tail.end(), [](wchar_t c) {
           return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
         });
}

constexpr std::chrono::milliseconds kBriefHold{500};

// What the system answers while another program has the target open.
bool IsHeldByAnother(const std::error_code& ec) {
  return ec.value() == ERROR_SHARING_VIOLATION || ec.value() == ERROR_ACCESS_DENIED ||
         ec.value() == ERROR_LOCK_VIOLATION;
}

// The temporary file until it has been moved over the target: removed if
// anything, an exception included, stops the replace before that.
class TempFile {
 public:
  explicit TempFile(const std::filesystem::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path name = target.parent_path();
      name /= TempPrefix(target) + RandomTail(random);
      handle_ = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        name_ = std::move(name);
        return;
      }
      if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  ~TempFile() {
    if (name_.empty()) return;  // never created
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!moved_) ::DeleteFileW(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Created() const { return !name_.empty(); }
  HANDLE Handle() const { return handle_; }
  const std::filesystem::path& Name() const { return name_; }

  std::error_code FlushAndClose() {
    std::error_code ec;
    if (!::FlushFileBuffers(handle_)) ec = LastError();
    if (!::CloseHandle(handle_) && !ec) ec = LastError();
    handle_ = INVALID_HANDLE_VALUE;
    return ec;
  }

  std::error_code MoveOver(const std::filesystem::path& target) {
    const auto give_up = std::chrono::steady_clock::now() + kBriefHold;
    while (!::MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const std::error_code ec = LastError();
      if (!IsHeldByAnother(ec) || std::chrono::steady_clock::now() >= give_up) return ec;
      ::Sleep(25);
    }
    moved_ = true;
    return {};
  }

 private:
  std::filesystem::path name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool moved_ = false;
};

// The folder takes no new file: the file itself is written from its start,
// cut to the new length and flushed, if it is a file on disk that may be
// written. Otherwise `refused`, the folder's answer, is the error.
//
// A longer text's end is set first, which takes its disk space: a full disk
// or a quota then refuses the write and leaves the file as it was, where
// writing first would leave the new text cut at the old length.
std::error_code RewriteInPlace(const std::filesystem::path& target, const platform::Fill& fill,
                               std::error_code refused) {
  HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return refused;
  const platform_win32::FileHandle closer(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return refused;
  }
  std::string bytes;
  if (std::error_code ec = platform::Gather(fill, bytes)) return ec;
  LARGE_INTEGER old_size{};
  LARGE_INTEGER new_size{};
  new_size.QuadPart = static_cast<LONGLONG>(bytes.size());
  if (!::GetFileSizeEx(file, &old_size)) return LastError();
  if (new_size.QuadPart > old_size.QuadPart) {
    if (!::SetFilePointerEx(file, new_size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
      const std::error_code ec = LastError();
      if (::SetFilePointerEx(file, old_size, nullptr, FILE_BEGIN)) ::SetEndOfFile(file);
      return ec;
    }
    if (!::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return LastError();
  }
  if (std::error_code ec = WriteAll(file, bytes)) return ec;
  if (!::SetEndOfFile(file) || !::FlushFileBuffers(file)) return LastError();
  return {};
}

}  // namespace

// The steps common to both forms: `fill` writes the temporary file (or the
// file itself, written in place).
std::error_code platform::ReplaceWith(const std::filesystem::path& requested, const platform::Fill& fill) {
  const std::filesystem::path target = WriteTarget(requested);
  TempFile temp(target);
  if (!temp.Created()) return RewriteInPlace(target, fill, LastError());
  if (std::error_code ec = fill(WriterTo(temp.Handle()))) return ec;
  if (std::error_code ec = temp.FlushAndClose()) return ec;
  TakeTargetAttributes(temp.Name(), target);
  return temp.MoveOver(target);
}

int RemoveLeftovers(const std::filesystem::path& target) {
  const std::filesystem::path file = WriteTarget(target);
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::wstring prefix = TempPrefix(file);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::wstring name = it->path().filename().native();
    if (!name.starts_with(prefix) || !IsTempTail(std::wstring_view(name).substr(prefix.size()))) continue;
    // Only plain files, as the replace makes them; never a link or a folder.
    const DWORD attributes = ::GetFileAttributesW(it->path().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      continue;
    }
    if (::DeleteFileW(it->path().c_str())) ++removed;
  }
  return removed;
}

}  // namespace atomic_file
