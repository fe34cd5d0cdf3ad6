#pragma once

// A program that an end-to-end test starts, owned by the test: whatever way
// the test ends (an assertion that returns, an exception, a time-out), the
// program ends with it. Going out of scope kills a program that still runs
// and reaps it; and the program gets the parent-death signal, so that a test
// process killed outright (ctest's time-out sends SIGKILL, which runs no
// destructor) takes it along too.

#include <QProcess>

namespace e2e {

class OwnedProcess : public QProcess {
 public:
  OwnedProcess();
  ~OwnedProcess() override;
  OwnedProcess(const OwnedProcess&) = delete;
  OwnedProcess& operator=(const OwnedProcess&) = delete;
};

}  // namespace e2e
