/*
 * Joins the fixed text, the lock file's path and the reason, converted from UTF-8, into one CP932
 * message.
 */
#include "ringdex/instance_message.h"

#include "platform/cp932.h"
#include "ringdex/texts.h"

std::string InstanceLockMessage(const std::filesystem::path& lock_file, std::string_view problem) {
  std::string text(texts::kInstanceLockUnavailable);
  text += ": ";
  text += cp932::FromPath(lock_file);
  text += " (";
  text += cp932::FromUtf8Lossy(problem);
  text += ')';
  return text;
}
