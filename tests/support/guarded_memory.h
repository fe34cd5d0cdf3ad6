#pragma once

// Bytes placed directly against a page that may not be touched, so that a
// read one byte past the end (or before the start) of a text crashes the
// test instead of reading what happens to lie there. Searches that load 16
// bytes at a time are only proven to stay inside their text this way.

#include <cstddef>
#include <string_view>

namespace testing_support {

class GuardedMemory {
 public:
  // Room for texts of up to `capacity` bytes.
  explicit GuardedMemory(std::size_t capacity);
  ~GuardedMemory();
  GuardedMemory(const GuardedMemory&) = delete;
  GuardedMemory& operator=(const GuardedMemory&) = delete;

  // A copy of `bytes` whose last byte is the last one before the guard page
  // that follows.
  std::string_view AtEnd(std::string_view bytes);
  // A copy of `bytes` whose first byte is the first one after the guard page
  // in front.
  std::string_view AtStart(std::string_view bytes);

 private:
  char* base_ = nullptr;     // the whole mapping: guard, room, guard
  std::size_t page_ = 0;
  std::size_t room_ = 0;     // whole pages between the guards
};

}  // namespace testing_support
