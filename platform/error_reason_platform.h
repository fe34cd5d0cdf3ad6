#pragma once

// Between the part of the sorting both systems share (error_reason.cpp: the
// errno values that std::errc names) and each system's own
// (error_reason_posix.cpp, error_reason_win32.cpp). Not for callers.

#include "platform/error_reason.h"

namespace error_reason::platform {

// An errno value, as std::errc names them on either system.
Kind KindOfErrno(int value);

}  // namespace error_reason::platform
