#include "platform/udp_receiver.h"

#include "platform/cp932.h"
#include "platform/forms/error_report.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// "UDPポート "
constexpr std::string_view kPortOpen = "UDP\x83\x7C\x81[\x83g ";
// " を開けません: "
constexpr std::string_view kCannotOpen = " \x82\xF0\x8A" "J\x82\xAF\x82\xDC\x82\xB9\x82\xF1: ";
// "他のプログラムが使用中です"
constexpr std::string_view kInUse =
    "\x91\xBC\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x82\xB7";
// "権限がありません (1024 未満のポートには特権が必要です)"
constexpr std::string_view kNoPermission =
    "\x8C\xA0\x8C\xC0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 (1024 "
    "\x96\xA2\x96\x9E\x82\xCC\x83\x7C\x81[\x83g\x82\xC9\x82\xCD\x93\xC1\x8C\xA0\x82\xAA\x95K\x97v\x82\xC5\x82\xB7)";
// " は範囲外です (1～65535)"
constexpr std::string_view kOutOfRange = " \x82\xCD\x94\xCD\x88\xCD\x8A" "O\x82\xC5\x82\xB7 (1\x81\x60" "65535)";

// Room for the datagrams that arrive while the thread is held up: the first
// call after a long history was loaded builds a text of megabytes, and fresh
// memory, the scheduler or the disk can stall it for tens of milliseconds.
// The default (208 KiB) holds about 270 syslog lines, 13 ms of a flood of
// 20,000 a second. The system caps the request at net.core.rmem_max (4 MiB
// here, 208 KiB on a stock Debian) and doubles it for its bookkeeping.
constexpr int kReceiveBufferBytes = 4 << 20;

// How long one turn of the event loop hands datagrams to the handler before
// the loop sees to its other events. Under a flood the queue never empties;
// without turns an end signal would wait until it did.
constexpr auto kDeliverySlice = std::chrono::milliseconds(50);

std::runtime_error OpenError(int port, std::string_view reason) {
  std::string text(kPortOpen);
  text += std::to_string(port);
  text += kCannotOpen;
  text += reason;
  return std::runtime_error(text);
}

std::string DottedIPv4(const QHostAddress& address) {
  bool is_ipv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&is_ipv4);  // also unwraps ::ffff:a.b.c.d
  return (is_ipv4 ? QHostAddress(ipv4) : address).toString().toStdString();
}

}  // namespace

TNMUDP::TNMUDP(QObject* parent) : QObject(parent) {}

TNMUDP::~TNMUDP() = default;

void TNMUDP::SetLocalPort(int port) {
  socket_.reset();
  local_port_ = port;
  if (port < 1 || port > 65535) {
    throw std::runtime_error(std::string(kPortOpen) + std::to_string(port) + std::string(kOutOfRange));
  }
  auto socket = std::make_unique<QUdpSocket>();
  // Without address sharing, so that a syslog daemon already on the port is
  // reported instead of silently sharing it (and taking the datagrams).
  if (!socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port), QAbstractSocket::DontShareAddress)) {
    switch (socket->error()) {
      case QAbstractSocket::AddressInUseError:
        throw OpenError(port, kInUse);
      case QAbstractSocket::SocketAccessError:
        throw OpenError(port, kNoPermission);
      default:
        throw OpenError(port, cp932::FromUtf8Lossy(socket->errorString().toStdString()));
    }
  }
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
  connect(socket.get(), &QUdpSocket::readyRead, this, &TNMUDP::ReadPending);
  socket_ = std::move(socket);
}

bool TNMUDP::IsBound() const {
  return socket_ && socket_->state() == QAbstractSocket::BoundState;
}

int TNMUDP::ReadBuffer(char* buffer, int size) {
  const int count = std::min(static_cast<int>(current_.size()), std::max(size, 0));
  if (count > 0) std::memcpy(buffer, current_.data(), static_cast<std::size_t>(count));
  return count;
}

void TNMUDP::ReadPending() {
  while (socket_ && socket_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket_->receiveDatagram(kBufferSize);
    if (!datagram.isValid()) break;
    const QByteArray data = datagram.data();
    pending_.push_back(Datagram{std::string(data.constData(), static_cast<std::size_t>(data.size())),
                                DottedIPv4(datagram.senderAddress()), datagram.senderPort()});
  }
  if (!pending_.empty() && !delivery_posted_) {
    delivery_posted_ = true;
    QMetaObject::invokeMethod(this, &TNMUDP::DeliverPending, Qt::QueuedConnection);
  }
}

void TNMUDP::DeliverPending() {
  delivery_posted_ = false;
  const auto until = std::chrono::steady_clock::now() + kDeliverySlice;
  while (!pending_.empty()) {
    if (std::chrono::steady_clock::now() >= until) {
      // The rest after the other events: an end signal, a menu, a repaint.
      delivery_posted_ = true;
      QMetaObject::invokeMethod(this, &TNMUDP::DeliverPending, Qt::QueuedConnection);
      return;
    }
    Datagram datagram = std::move(pending_.front());
    pending_.pop_front();
    // A nested event may replace the current datagram; the outer handler gets
    // its own back when the nested one is done.
    std::string outer = std::exchange(current_, std::move(datagram.bytes));
    if (OnDataReceived) {
      error_report::Guard([&] {
        OnDataReceived(static_cast<int>(current_.size()), datagram.from_ip, datagram.from_port);
      });
    }
    current_ = std::move(outer);
  }
}
