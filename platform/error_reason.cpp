#include "platform/error_reason_platform.h"

namespace error_reason::platform {

Kind KindOfErrno(int value) {
  switch (static_cast<std::errc>(value)) {
    case std::errc::no_space_on_device:
      return Kind::kNoSpace;
    // Refused by the permissions, or by a file's own flags (immutable,
    // append-only), which refuse root too.
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
      return Kind::kAccessDenied;
    case std::errc::read_only_file_system:
      return Kind::kReadOnly;
    // Where a file is made or renamed: a folder on the way is missing, or
    // something that is no folder stands in its place.
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
      return Kind::kFolderMissing;
    case std::errc::io_error:
      return Kind::kIoError;
    case std::errc::file_too_large:
      return Kind::kFileTooLarge;
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
      return Kind::kInUse;
    default:
      return Kind::kOther;
  }
}

}  // namespace error_reason::platform
