// A worker thread's wish to run as soon as it wakes, as Windows takes it: a
// priority above the normal one, for that thread only.

#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

TEST(ThreadPriority, AThreadThatRunsPromptlyIsAboveNormalAndTheOthersAreNot) {
  int worker_priority = THREAD_PRIORITY_ERROR_RETURN;
  std::thread worker([&] {
    thread_priority::RunPromptlyWhenWoken();
    worker_priority = ::GetThreadPriority(::GetCurrentThread());
  });
  worker.join();
  EXPECT_EQ(worker_priority, THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

}  // namespace
