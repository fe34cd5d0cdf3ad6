// A worker thread's wish to run as soon as it wakes, as the Linux kernel
// takes it: the shortest time slice (kernels with custom slices, 6.12 and
// later), and the thread's nice value left as it was.

#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool KernelHasCustomSlices() {
  utsname name{};
  if (::uname(&name) != 0) return false;
  int major = 0, minor = 0;
  if (std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return false;
  return major > 6 || (major == 6 && minor >= 12);
}

// The calling thread's time slice in nanoseconds, from /proc; -1 if not told.
long long SliceOfThisThread() {
  std::ifstream sched("/proc/thread-self/sched");
  for (std::string line; std::getline(sched, line);) {
    if (line.rfind("se.slice", 0) != 0) continue;
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) return std::stoll(line.substr(colon + 1));
  }
  return -1;
}

TEST(ThreadPriority, AThreadThatRunsPromptlyGetsTheShortestSliceAndKeepsItsNiceValue) {
  if (!KernelHasCustomSlices()) GTEST_SKIP() << "this kernel has no custom time slices";
  long long slice_before = -1, slice_after = -1;
  int nice_after = 0;
  std::thread worker([&] {
    const pid_t self = static_cast<pid_t>(::gettid());
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(self), 3);  // raising the nice value needs no privilege
    slice_before = SliceOfThisThread();
    thread_priority::RunPromptlyWhenWoken();
    slice_after = SliceOfThisThread();
    nice_after = ::getpriority(PRIO_PROCESS, static_cast<id_t>(self));
  });
  worker.join();
  if (slice_after < 0) GTEST_SKIP() << "this kernel does not tell a thread's slice";
  EXPECT_GT(slice_before, 100'000);
  EXPECT_EQ(slice_after, 100'000);
  EXPECT_EQ(nice_after, 3);
}

}  // namespace
