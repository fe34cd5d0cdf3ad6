#pragma once

// SIGTERM, SIGHUP and SIGINT, the ways a Linux desktop or a service manager
// asks a program to end, turned into a call on the user-interface thread.
// The signal handler only writes one byte into a pipe; the work happens when
// the event loop sees the byte.

#include <QObject>

#include <functional>

class QSocketNotifier;

class EndSignals : public QObject {
 public:
  // Only one object may exist at a time: the handler writes to its pipe.
  explicit EndSignals(std::function<void()> on_end_request, QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Drain();

  std::function<void()> on_end_request_;
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};
