/*
 * Maps guard, room and guard as one block without access, then opens only the room, so that
 * touching either neighbour page faults.
 */
#include "support/guarded_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

GuardedMemory::GuardedMemory(std::size_t capacity) {
  page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Protection works by whole pages, so the room is rounded up: with pages of 4096, 4097 gives
  // 8192. A capacity of zero still gets one page.
  room_ = (capacity + page_ - 1) / page_ * page_;
  if (room_ == 0) room_ = page_;
  void* mapping = ::mmap(nullptr, room_ + 2 * page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::runtime_error("cannot map guarded memory");
  base_ = static_cast<char*>(mapping);
  // The destructor does not run for a constructor that throws, so the mapping is given back here.
  if (::mprotect(base_ + page_, room_, PROT_READ | PROT_WRITE) != 0) {
    ::munmap(base_, room_ + 2 * page_);
    throw std::runtime_error("cannot open the guarded room");
  }
}

GuardedMemory::~GuardedMemory() { ::munmap(base_, room_ + 2 * page_); }

}  // namespace testing_support
