#pragma once

// Why the system refused something, in the terms a user reads: the error
// codes of both systems sorted into the reasons an office user meets (a
// full disk, no access, ...), and the system's own text for the rest. On
// Linux a std::error_code holds an errno value (generic or system
// category); on Windows the system category holds a Win32 error code
// (ERROR_DISK_FULL, ...), which the C runtime's own mapping to std::errc
// does not always know, so each system sorts its own codes here. The words
// the user reads are the forms' (platform/forms/failure_text.h).

#include <stdexcept>
#include <string>
#include <system_error>

namespace error_reason {

enum class Kind {
  kOther,          // no words of our own: the system's text
  kNoSpace,        // the disk is full
  kAccessDenied,   // the user may not (permissions, a locked-down file)
  kReadOnly,       // read-only media or file system
  kFolderMissing,  // a folder on the way is missing (or is no folder)
  kIoError,        // the device failed
  kQuota,          // the user's disk quota is used up
  kFileTooLarge,   // past the size a file may have here
  kInUse,          // another program holds the file
};

Kind KindOf(const std::error_code& error);

// The system's own text for the error on one line, without a closing full
// stop: in CP932 for a box (characters CP932 lacks become '?'), in UTF-8
// for the log.
std::string SystemText(const std::error_code& error);
std::string SystemTextUtf8(const std::error_code& error);

// A failure that the user is shown: what() says what could not be done
// (CP932, as the box shows it), Reason() is the system's error behind it.
// The forms add the reason's words when they show it.
class Failure : public std::runtime_error {
 public:
  Failure(const std::string& what_failed, std::error_code reason)
      : std::runtime_error(what_failed), reason_(reason) {}
  const std::error_code& Reason() const noexcept { return reason_; }

 private:
  std::error_code reason_;
};

}  // namespace error_reason
