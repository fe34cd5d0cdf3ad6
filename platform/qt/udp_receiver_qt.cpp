// The UDP component on Qt: a QUdpSocket whose readiness signal reads every
// datagram waiting into the component's queue.

#include "platform/forms/udp_receiver.h"

#include "platform/cp932.h"
#include "platform/qt/qt_impl.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <QVariant>

#include <cstdio>
#include <utility>

namespace {

// Room for the datagrams that arrive while the thread is held up: the first
// call after a long history was loaded builds a text of megabytes, and fresh
// memory, the scheduler or the disk can stall it for tens of milliseconds.
// The default (208 KiB) holds about 270 syslog lines, 13 ms of a flood of
// 20,000 a second. The system caps the request at net.core.rmem_max (4 MiB
// here, 208 KiB on a stock Debian) and doubles it for its bookkeeping.
constexpr int kReceiveBufferBytes = 4 << 20;

std::string DottedIPv4(const QHostAddress& address) {
  bool is_ipv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&is_ipv4);  // also unwraps ::ffff:a.b.c.d
  if (!is_ipv4) return address.toString().toStdString();
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ipv4 >> 24, (ipv4 >> 16) & 0xFF, (ipv4 >> 8) & 0xFF, ipv4 & 0xFF);
  return text;
}

}  // namespace

void TNMUDP::Impl::ReadPending() {
  while (socket && socket->hasPendingDatagrams()) {
    // Straight into the bytes the handler gets: a call is on the way to the
    // disk, and every copy and allocation here stands in front of it.
    std::string bytes(kBufferSize, '\0');
    QHostAddress sender;
    quint16 sender_port = 0;
    const qint64 read = socket->readDatagram(bytes.data(), kBufferSize, &sender, &sender_port);
    if (read < 0) break;
    bytes.resize(static_cast<std::size_t>(read));
    udp->Queue(std::move(bytes), DottedIPv4(sender), sender_port);
  }
}

TNMUDP::TNMUDP(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) { impl_->udp = this; }

TNMUDP::~TNMUDP() = default;

void TNMUDP::Close() { impl_->socket.reset(); }

void TNMUDP::Open(int port) {
  auto socket = std::make_unique<QUdpSocket>();
  // Without address sharing, so that a syslog daemon already on the port is
  // reported instead of silently sharing it (and taking the datagrams).
  if (!socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port), QAbstractSocket::DontShareAddress)) {
    switch (socket->error()) {
      case QAbstractSocket::AddressInUseError:
        throw PortError(port, PortProblem::InUse);
      case QAbstractSocket::SocketAccessError:
        throw PortError(port, PortProblem::NoPermission);
      default:
        throw PortError(port, PortProblem::Other, cp932::FromUtf8Lossy(socket->errorString().toStdString()));
    }
  }
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
  QObject::connect(socket.get(), &QUdpSocket::readyRead, &impl_->context, [impl = impl_.get()] { impl->ReadPending(); });
  impl_->socket = std::move(socket);
}

bool TNMUDP::IsBound() const {
  return impl_->socket && impl_->socket->state() == QAbstractSocket::BoundState;
}
