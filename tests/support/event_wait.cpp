#include "support/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <stdexcept>

namespace testing_support {

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

int FreeUdpPort() {
  QUdpSocket probe;
  if (!probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress)) {
    throw std::runtime_error("no free UDP port");
  }
  return probe.localPort();
}

}  // namespace testing_support
