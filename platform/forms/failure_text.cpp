/*
 * Words a failure for a box: the kind of the reason picks a fixed phrase, and kOther falls back to
 * the system's own text. WithReason appends those words in brackets to what failed.
 */
#include "platform/forms/failure_text.h"

#include "platform/cp932.h"
#include "platform/forms/texts.h"

namespace failure_text {

std::string ReasonText(const std::error_code& reason) {
  using error_reason::Kind;
  switch (error_reason::KindOf(reason)) {
    case Kind::kNoSpace:
      return std::string(forms_texts::kReasonNoSpace);
    case Kind::kAccessDenied:
      return std::string(forms_texts::kReasonAccessDenied);
    case Kind::kReadOnly:
      return std::string(forms_texts::kReasonReadOnly);
    case Kind::kFolderMissing:
      return std::string(forms_texts::kReasonFolderMissing);
    case Kind::kIoError:
      return std::string(forms_texts::kReasonIoError);
    case Kind::kQuota:
      return std::string(forms_texts::kReasonQuota);
    case Kind::kFileTooLarge:
      return std::string(forms_texts::kReasonFileTooLarge);
    case Kind::kInUse:
      return std::string(forms_texts::kReasonInUse);
    case Kind::kOther:
      break;
  }
  return error_reason::SystemText(reason);
}

std::string WithReason(std::string_view what_failed, const std::error_code& reason) {
  std::string text(what_failed);
  // A zero error code means no reason is known; the text then stays without brackets.
  if (!reason) return text;
  text += " (";
  text += ReasonText(reason);
  text += ')';
  return text;
}

error_reason::Failure FolderFailure(const std::filesystem::path& folder, const std::error_code& reason) {
  // With `ec` absolute reports a failure here instead of throwing, and the folder is then named as
  // it was given.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(folder, ec);
  if (ec) full = folder;
  std::string text(forms_texts::kFolder);
  text += ' ';
  text += cp932::FromPath(full);
  text += ' ';
  text += forms_texts::kCannotOpen;
  // The reason travels beside the text, not in it: error_report::TextOf adds it through
  // WithReason, and it would otherwise appear twice.
  return error_reason::Failure(text, reason);
}

}  // namespace failure_text
