#pragma once

// The built ringdex, started for real: a copy of the program in a temporary
// program folder with its own ringdex.ini (a free high port), a temporary
// current folder for history.txt, and a private runtime folder so that its
// one-instance guard meets only the instances of the same test.

#include "owned_process.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using testing_support::FreeUdpPort;
using testing_support::WaitUntil;

// True when a socket of this machine is bound to the UDP port.
bool UdpPortBound(int port);

// Lines of a file split at CR LF; the bytes after the last CR LF, if any, last.
std::vector<std::string> FileLines(const std::filesystem::path& file);

class RingdexFolders {
 public:
  RingdexFolders();

  std::filesystem::path Program() const { return root_ / "program" / "ringdex"; }
  std::filesystem::path Settings() const { return root_ / "program" / "ringdex.ini"; }
  std::filesystem::path Work() const { return root_ / "work"; }
  std::filesystem::path History() const { return Work() / "history.txt"; }
  int Port() const { return port_; }

  // Starts the program (offscreen) in the work folder.
  std::unique_ptr<OwnedProcess> Start() const;
  // Starts it with this environment (a display, a session bus) instead.
  std::unique_ptr<OwnedProcess> Start(QProcessEnvironment environment) const;
  // Starts it and waits until it listens on its port.
  std::unique_ptr<OwnedProcess> StartListening() const;
  std::unique_ptr<OwnedProcess> StartListening(QProcessEnvironment environment) const;

  // Sends the router's call message for `number` over loopback.
  void SendCall(std::string_view number) const;
  // The history's lines that end with `number`.
  int CallsInHistory(std::string_view number) const;

 private:
  testing_support::TempDir root_;
  int port_;
};

}  // namespace e2e
