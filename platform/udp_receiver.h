#pragma once

// The UDP receiving component: binds an IPv4 socket on all local addresses and
// raises OnDataReceived once per datagram on the user-interface thread.

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QUdpSocket;

class TNMUDP : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBufferSize = 2048;

  explicit TNMUDP(QObject* parent = nullptr);
  ~TNMUDP() override;

  // Closes the socket held and opens a new one bound to 0.0.0.0:port.
  // Throws std::runtime_error with a CP932 Japanese message naming the port and
  // the reason when the port cannot be opened.
  void SetLocalPort(int port);
  int LocalPort() const { return local_port_; }
  bool IsBound() const;

  // Event: NumberBytes, FromIP (dotted decimal), Port.
  std::function<void(int, const std::string&, int)> OnDataReceived;

  // Copies the datagram just received (at most `size` bytes) and gives its count.
  int ReadBuffer(char* buffer, int size);

 private:
  void ReadPending();

  std::unique_ptr<QUdpSocket> socket_;
  int local_port_ = 0;
  std::string current_;
};
