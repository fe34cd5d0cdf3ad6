#include "platform/qt/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_write_end = -1;

// Async-signal-safe: one write, errno kept for the interrupted code.
void OnSignal(int) {
  const int saved_errno = errno;
  const char byte = 1;
  if (g_write_end >= 0) {
    const ssize_t written = ::write(g_write_end, &byte, 1);
    static_cast<void>(written);  // a full pipe already holds a request
  }
  errno = saved_errno;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> on_end_request, QObject* parent)
    : QObject(parent), on_end_request_(std::move(on_end_request)) {
  // Non-blocking at both ends: a full pipe must not stall the handler, and Drain's read loop ends
  // by the failing read of an empty pipe.
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the signal pipe");
  }
  g_write_end = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
}

EndSignals::~EndSignals() {
  for (int signal_number : kEndSignals) std::signal(signal_number, SIG_DFL);
  g_write_end = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void EndSignals::Handle(std::function<void()> on_end_request) {
  on_end_request_ = std::move(on_end_request);
  if (!waiting_) return;
  waiting_ = false;
  QMetaObject::invokeMethod(this, [this] { Request(); }, Qt::QueuedConnection);
}

void EndSignals::Drain() {
  // Several signals before the loop looked count as one request.
  char bytes[64];
  bool requested = false;
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) requested = true;
  if (requested) Request();
}

void EndSignals::Request() {
  if (on_end_request_) {
    on_end_request_();
  } else {
    waiting_ = true;  // read in a nested loop of the start: it waits for Handle
  }
}
