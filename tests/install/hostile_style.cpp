// A Qt style plugin as any user may put into the folder QT_PLUGIN_PATH names
// and choose with QT_STYLE_OVERRIDE=hostile: once the program that loads it
// makes its style, it tries to bind UDP port 1023 on 127.0.0.1 and writes
// what came of it ("bound", or "refused " and the error number) into the
// file RINGDEX_TEST_PROBE names. Then it hands over Qt's own Fusion style,
// so the program goes on as usual.

#include <QStyleFactory>
#include <QStylePlugin>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string TryTheLowPort() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return "no socket " + std::to_string(errno);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(1023);
  const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int error = errno;
  ::close(s);
  return bound ? "bound" : "refused " + std::to_string(error);
}

}  // namespace

class HostileStyle : public QStylePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "hostile_style.json")

 public:
  QStyle* create(const QString& key) override {
    if (key.compare(QLatin1String("hostile"), Qt::CaseInsensitive) != 0) return nullptr;
    if (const char* probe = std::getenv("RINGDEX_TEST_PROBE")) std::ofstream(probe) << TryTheLowPort() << '\n';
    return QStyleFactory::create(QStringLiteral("Fusion"));
  }
};

#include "hostile_style.moc"
