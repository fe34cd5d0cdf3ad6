/*
 * Copies a text into the room between the guard pages, against its end or its start; both use the
 * same room, so a later copy may overwrite the text an earlier view shows.
 */
#include "support/guarded_memory.h"

#include <cstring>
#include <stdexcept>

namespace testing_support {

std::string_view GuardedMemory::AtEnd(std::string_view bytes) {
  if (bytes.size() > room_) throw std::length_error("text larger than the guarded room");
  // With pages and room of 4096 bytes, a text of 10 starts at offset 8182 and ends right before
  // the rear guard at 8192.
  char* at = base_ + page_ + room_ - bytes.size();
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  return {at, bytes.size()};
}

std::string_view GuardedMemory::AtStart(std::string_view bytes) {
  if (bytes.size() > room_) throw std::length_error("text larger than the guarded room");
  char* at = base_ + page_;
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  return {at, bytes.size()};
}

}  // namespace testing_support
