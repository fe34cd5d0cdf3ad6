#include "platform/thread_priority.h"

// Linux: a short time slice for the thread (sched_setattr's sched_runtime for
// the normal policies, kernel 6.12 and later). The scheduler then lets a
// woken thread with a slice shorter than the running one's take the processor
// at once. Earlier kernels ignore the field for these policies.

#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace thread_priority {
namespace {

// The shortest slice the kernel takes: a writer's turn is far shorter.
constexpr std::uint64_t kSliceNanoseconds = 100'000;

}  // namespace

void RunPromptlyWhenWoken() {
  sched_attr attr{};
  // Read first: the policy and the nice value stay as they are.
  if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
  if (attr.sched_policy != SCHED_NORMAL && attr.sched_policy != SCHED_BATCH) return;
  attr.size = sizeof attr;
  attr.sched_flags = 0;
  attr.sched_runtime = kSliceNanoseconds;
  ::syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace thread_priority
