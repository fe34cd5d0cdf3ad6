#pragma once

// How a box names why something failed (CP932): in words of our own for the
// reasons an office user meets (a full disk, no access, a read-only medium,
// a missing folder, a device error, a quota, a file past its size limit, a
// file another program holds), else in the system's own text. The one
// table of those words lies here.

#include "platform/error_reason.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace failure_text {

// The words for `reason`.
std::string ReasonText(const std::error_code& reason);

// "<what failed> (<reason's words>)"; `what_failed` alone without a reason.
std::string WithReason(std::string_view what_failed, const std::error_code& reason);

// A folder that a program cannot start without: "フォルダー <full path>
// を開けません", with the reason, for the standard error report.
error_reason::Failure FolderFailure(const std::filesystem::path& folder, const std::error_code& reason);

}  // namespace failure_text
