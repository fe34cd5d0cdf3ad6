#include "owned_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {

OwnedProcess::OwnedProcess() {
  const pid_t parent = ::getpid();
  setChildProcessModifier([parent] {
    // Between fork and exec, in the child: async-signal-safe calls only.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test died before the signal was set: nobody would send it.
    if (::getppid() != parent) ::_exit(127);
  });
}

OwnedProcess::~OwnedProcess() {
  if (state() == QProcess::NotRunning) return;
  kill();
  waitForFinished(10000);
}

}  // namespace e2e
