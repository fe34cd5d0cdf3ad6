#include "ringdex/history.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iostream>
#include <new>
#include <system_error>
#include <utility>

#include "common/atomic_file.h"
#include "platform/local_time.h"
#include "ringdex/call_record.h"
#include "ringdex/texts.h"

namespace calllog {
namespace {

enum class ReadOutcome { kLoaded, kMissing, kUnloadable };

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { ::close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// After a failed open: only a name that surely is not there counts as missing.
// When we cannot even tell, the file is treated as present, so it is kept.
ReadOutcome MissingOrUnloadable(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return ReadOutcome::kUnloadable;
  return (errno == ENOENT || errno == ENOTDIR) ? ReadOutcome::kMissing : ReadOutcome::kUnloadable;
}

ReadOutcome ReadWhole(const std::filesystem::path& path, std::string& bytes) {
  // Non-blocking, so that a FIFO under the name cannot hang the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return MissingOrUnloadable(path);
  FdCloser closer(fd);

  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxHistoryBytes) {
    return ReadOutcome::kUnloadable;
  }
  try {
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 65536> chunk;
    for (;;) {
      ssize_t n = ::read(fd, chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return ReadOutcome::kUnloadable;
      }
      if (n == 0) break;
      data.append(chunk.data(), static_cast<std::size_t>(n));
      // The file may have grown since fstat.
      if (data.size() > kMaxHistoryBytes) return ReadOutcome::kUnloadable;
    }
    bytes = std::move(data);
  } catch (const std::bad_alloc&) {
    return ReadOutcome::kUnloadable;
  }
  return ReadOutcome::kLoaded;
}

std::string SetAsideBaseName(const std::filesystem::path& path) {
  const std::tm local = local_time::Now();
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, ".unreadable-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return path.string() + stamp;
}

// Renames without ever replacing an entry of the new name.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: check first, good enough for one instance.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// Moves the file that could not be loaded to a new name beside it, with the
// date and time appended (and a counter when that name is taken).
std::error_code SetAside(const std::filesystem::path& path) {
  const std::string base = SetAsideBaseName(path);
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(path.string(), candidate) == 0) return {};
    if (errno == EEXIST) continue;
    std::error_code ec(errno, std::generic_category());
    // Gone meanwhile: then there is nothing left to protect.
    struct stat st {};
    if (errno == ENOENT && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
    return ec;
  }
  return std::make_error_code(std::errc::file_exists);
}

// A symbolic link is kept and its target replaced; a dangling one is replaced.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;
}

// Fills the temporary file of a replace.
using WriteBytes = std::function<std::error_code(const std::filesystem::path& target)>;

// Returns the reason on failure, empty on success.
std::string Write(const std::filesystem::path& path, bool& set_aside_pending,
                  const WriteBytes& write_bytes) {
  if (set_aside_pending) {
    if (std::error_code ec = SetAside(path)) {
      return "cannot set aside the unreadable " + path.string() + ": " + ec.message();
    }
    set_aside_pending = false;
  }
  if (std::error_code ec = write_bytes(WriteTarget(path))) {
    return "cannot write " + path.string() + ": " + ec.message();
  }
  return {};
}

// The list's text in pieces of about atomic_file::kChunkBytes, line by line:
// a long list is never copied whole.
std::error_code ReplaceWithLines(const std::filesystem::path& target, const LineList& lines) {
  std::size_t next = 0;
  return atomic_file::Replace(target, [&lines, &next](std::string& chunk) {
    for (; next < lines.Count() && chunk.size() < atomic_file::kChunkBytes; ++next) {
      lines.AppendText(next, next + 1, chunk);
    }
  });
}

WriteBytes LinesWriter(const LineList& lines) {
  return [&lines](const std::filesystem::path& target) { return ReplaceWithLines(target, lines); };
}

WriteBytes TextWriter(std::string_view text) {
  return [text](const std::filesystem::path& target) { return atomic_file::Replace(target, text); };
}

bool WriteQuietly(const std::filesystem::path& path, bool& set_aside_pending,
                  const WriteBytes& write_bytes) noexcept {
  try {
    std::string reason = Write(path, set_aside_pending, write_bytes);
    if (reason.empty()) return true;
    std::cerr << "History file not written: " << reason << '\n';
  } catch (const std::exception& e) {
    std::cerr << "History file not written: " << e.what() << '\n';
  }
  return false;
}

}  // namespace

HistoryWriteError::HistoryWriteError()
    : std::runtime_error(std::string(texts::kHistoryWriteError)) {}

std::string StampedLine(const std::tm& local_time, std::string_view text) {
  std::string line = Timestamp(local_time);
  line += ' ';
  line += text;
  return line;
}

HistoryFile::HistoryFile(std::filesystem::path path) : path_(std::move(path)) {}

void HistoryFile::Load(LineList& lines) {
  const std::lock_guard lock(mutex_);
  std::string bytes;
  switch (ReadWhole(path_, bytes)) {
    case ReadOutcome::kLoaded:
      lines.SetText(bytes);
      set_aside_pending_ = false;
      break;
    case ReadOutcome::kMissing:
      set_aside_pending_ = false;
      break;
    case ReadOutcome::kUnloadable:
      set_aside_pending_ = true;
      break;
  }
}

void HistoryFile::Save(const LineList& lines) {
  const std::lock_guard lock(mutex_);
  if (!Write(path_, set_aside_pending_, LinesWriter(lines)).empty()) throw HistoryWriteError();
}

bool HistoryFile::SaveQuietly(const LineList& lines) noexcept {
  const std::lock_guard lock(mutex_);
  return WriteQuietly(path_, set_aside_pending_, LinesWriter(lines));
}

bool HistoryFile::SaveQuietly(std::string_view text) noexcept {
  const std::lock_guard lock(mutex_);
  return WriteQuietly(path_, set_aside_pending_, TextWriter(text));
}

void LoadHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now) {
  file.Load(lines);
  if (debug_flag == 0) lines.Insert(0, StampedLine(now, texts::kStartMarker));
}

void SaveHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now) {
  if (debug_flag == 0) lines.Insert(0, StampedLine(now, texts::kStopMarker));
  file.Save(lines);
}

}  // namespace calllog
