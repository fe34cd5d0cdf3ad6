#pragma once

// SIGTERM, SIGHUP and SIGINT, the ways a Linux desktop or a service manager
// asks a program to end, turned into a call on the user-interface thread.
// The signal handler only writes one byte into a pipe; the work happens when
// the event loop sees the byte.
//
// The signals are caught from the object's making on, which may come before
// there is anything to end (a program's start, which can take a while): a
// request that comes before the handler is set waits for it.

#include <QObject>

#include <functional>

class QSocketNotifier;

class EndSignals : public QObject {
 public:
  // Only one object may exist at a time: the handler writes to its pipe.
  explicit EndSignals(std::function<void()> on_end_request = {}, QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Sets the handler. A request that came before it is handed to it from
  // the message loop, as a signal that comes now would be.
  void Handle(std::function<void()> on_end_request);

 private:
  void Drain();
  void Request();

  std::function<void()> on_end_request_;
  bool waiting_ = false;  // a request came while there was no handler
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};
