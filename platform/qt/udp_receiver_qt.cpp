// The UDP component on Qt: a socket of the system's whose readiness, reported by
// a QSocketNotifier, reads every datagram waiting into the component's queue
// and hands them on in the same turn of the message loop.
//
// Not a QUdpSocket: it does not raise readyRead again while a readyRead
// handler runs, so a handler run from there that opens a modal box would
// hear of no later datagram until the box closed. A socket notifier reports
// again inside the nested loop.

#include "platform/forms/udp_receiver.h"

#include "platform/cp932.h"
#include "platform/udp_port.h"
#include "platform/qt/qt_impl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace {

// Room for the datagrams that arrive while the thread is held up: the first
// call after a long history was loaded builds a text of megabytes, and fresh
// memory, the scheduler or the disk can stall it for tens of milliseconds.
// The default (208 KiB) holds about 270 syslog lines, 13 ms of a flood of
// 20,000 a second. The system caps the request at net.core.rmem_max (4 MiB
// here, 208 KiB on a stock Debian) and doubles it for its bookkeeping.
constexpr int kReceiveBufferBytes = 4 << 20;

std::string DottedIPv4(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

std::string SystemText(int error) { return cp932::FromUtf8Lossy(std::generic_category().message(error)); }

}  // namespace

void TNMUDP::Impl::ReadPending() {
  while (socket >= 0) {
    // Read on the stack and queued at its own length: the last read of a
    // turn finds nothing, and a queued datagram holds only its bytes.
    char buffer[kBufferSize];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t read = ::recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (read < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: nothing more waits
    }
    // A longer datagram was cut to kBufferSize.
    udp->Queue(std::string(buffer, static_cast<std::size_t>(read)), DottedIPv4(from), ntohs(from.sin_port));
  }
  udp->DeliverQueued();
}

void TNMUDP::Impl::Close() {
  // Before the descriptor it watches goes. A handler may close the socket
  // while the notifier is reporting its readiness: it goes once that is done.
  if (readable) {
    readable->setEnabled(false);
    readable.release()->deleteLater();
  }
  if (socket >= 0) ::close(socket);
  socket = -1;
}

TNMUDP::TNMUDP(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) { impl_->udp = this; }

TNMUDP::~TNMUDP() { impl_->Close(); }

void TNMUDP::Close() { impl_->Close(); }

void TNMUDP::Open(int port) {
  // A port below 1024 comes from the helper program that alone may bind it
  // (platform/udp_port.h); its refusal reads as the program's own would.
  const udp_port::Opened opened = udp_port::Open(port);
  if (opened.socket < 0) {
    const int error = opened.error;
    if (error == EADDRINUSE) throw PortError(port, PortProblem::InUse);
    if (error == EACCES || error == EPERM) throw PortError(port, PortProblem::NoPermission);
    throw PortError(port, PortProblem::Other, SystemText(error));
  }
  const int s = static_cast<int>(opened.socket);
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
  impl_->socket = s;
  impl_->readable = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
  QObject::connect(impl_->readable.get(), &QSocketNotifier::activated, impl_->readable.get(),
                   [impl = impl_.get()] { impl->ReadPending(); });
}

bool TNMUDP::IsBound() const { return impl_->socket >= 0; }
