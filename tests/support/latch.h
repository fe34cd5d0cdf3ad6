#pragma once

// A one-use countdown like std::latch, on a mutex and a condition variable.
// libstdc++ 12 builds std::latch on atomic waits, which under MinGW-w64 can
// miss a wake-up and leave a test waiting for ever under Wine.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace testing_support {

class Latch {
 public:
  explicit Latch(std::ptrdiff_t count) : count_(count) {}
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  void count_down() {
    const std::lock_guard lock(mutex_);
    if (count_ > 0 && --count_ == 0) reached_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    reached_.wait(lock, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable reached_;
  std::ptrdiff_t count_;
};

}  // namespace testing_support
