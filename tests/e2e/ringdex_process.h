#pragma once

// The built ringdex, started for real: a copy of the program in a temporary
// program folder with its own ringdex.ini (a free high port), a temporary
// current folder for history.txt (where its one-instance guard lies, so that
// it meets only the instances of the same test), and a private runtime
// folder, as a desktop session gives one.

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
  std::filesystem::path Log() const { return root_ / "program" / "ringdex.log"; }
  std::filesystem::path Work() const { return root_ / "work"; }
  std::filesystem::path History() const { return Work() / "history.txt"; }
  int Port() const { return port_; }
  std::filesystem::path RuntimeFolder() const { return root_ / "runtime"; }

  // Starts the program (offscreen) in the work folder.
  std::unique_ptr<OwnedProcess> Start() const;
  // Starts it with this environment (a display, a session bus) instead.
  std::unique_ptr<OwnedProcess> Start(QProcessEnvironment environment) const;
  // Starts it with exactly this environment: no runtime folder added.
  std::unique_ptr<OwnedProcess> StartInEnvironment(const QProcessEnvironment& environment) const;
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
