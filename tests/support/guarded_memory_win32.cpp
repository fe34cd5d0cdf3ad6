#include "support/guarded_memory.h"

#include <windows.h>

#include <stdexcept>

namespace testing_support {

GuardedMemory::GuardedMemory(std::size_t capacity) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  page_ = info.dwPageSize;
  room_ = (capacity + page_ - 1) / page_ * page_;
  if (room_ == 0) room_ = page_;
  void* reserved = VirtualAlloc(nullptr, room_ + 2 * page_, MEM_RESERVE, PAGE_NOACCESS);
  if (reserved == nullptr) throw std::runtime_error("cannot reserve guarded memory");
  base_ = static_cast<char*>(reserved);
  // Only the room is committed: the pages on both sides stay reserved, and
  // touching them faults.
  if (VirtualAlloc(base_ + page_, room_, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(base_, 0, MEM_RELEASE);
    throw std::runtime_error("cannot commit the guarded room");
  }
}

GuardedMemory::~GuardedMemory() { VirtualFree(base_, 0, MEM_RELEASE); }

}  // namespace testing_support
