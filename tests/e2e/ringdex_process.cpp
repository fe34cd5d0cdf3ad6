/*
 * Drives the built program from outside: it lays out a folder tree, starts the copied binary
 * there, sends it datagrams and reads back the history file it writes. The Start overloads add
 * environment variables step by step and end in StartInEnvironment, the one place that launches a
 * process. StartListening then polls the kernel's socket table, since a datagram sent before the
 * port is bound would be lost. Failed starts throw.
 */
#include "ringdex_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <fstream>
#include <stdexcept>

namespace e2e {

bool UdpPortBound(int port) {
  // Lines such as "  12: 00000000:EA60 00000000:0000 07 ...": the local
  // address and port in hexadecimal.
  char wanted[8];
  // Port 60000 gives ":EA60 ", six characters and the terminator; zero padding keeps smaller ports
  // at that width too.
  std::snprintf(wanted, sizeof wanted, ":%04X ", port);
  std::ifstream table("/proc/net/udp");
  std::string line;
  while (std::getline(table, line)) {
    // The first ": " ends the slot number. Skipping it and the eight address digits reaches the
    // local port, so an equal remote port doesn't match.
    const auto colon = line.find(": ");
    if (colon != std::string::npos && line.compare(colon + 2 + 8, 6, wanted) == 0) return true;
  }
  return false;
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  // Pollers may ask before the program has created the file.
  if (!std::filesystem::exists(file)) return lines;
  const std::string text = testing_support::ReadBytes(file);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // A file ending in CR LF adds no empty line: "a\r\nb\r\n" gives two lines, "a\r\nb" also two.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

RingdexFolders::RingdexFolders() : port_(FreeUdpPort()) {
  std::filesystem::create_directory(root_ / "program");
  std::filesystem::create_directory(Work());
  std::filesystem::create_directory(root_ / "runtime");
  // A runtime folder must be open to its owner alone.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  std::filesystem::copy_file(RINGDEX_BINARY, Program());
  testing_support::WriteBytes(Settings(),
                              "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port_) + "\r\n");
}

std::unique_ptr<OwnedProcess> RingdexFolders::Start() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return Start(environment);
}

std::unique_ptr<OwnedProcess> RingdexFolders::Start(QProcessEnvironment environment) const {
  // Replaces any inherited value, so the desktop session's own folder isn't used.
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(RuntimeFolder().string()));
  return StartInEnvironment(environment);
}

std::unique_ptr<OwnedProcess> RingdexFolders::StartInEnvironment(const QProcessEnvironment& environment) const {
  auto process = std::make_unique<OwnedProcess>();
  process->setProcessEnvironment(environment);
  process->setWorkingDirectory(QString::fromStdString(Work().string()));
  process->setProgram(QString::fromStdString(Program().string()));
  process->start();
  if (!process->waitForStarted()) throw std::runtime_error("ringdex did not start");
  return process;
}

std::unique_ptr<OwnedProcess> RingdexFolders::StartListening() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return StartListening(environment);
}

std::unique_ptr<OwnedProcess> RingdexFolders::StartListening(QProcessEnvironment environment) const {
  auto process = Start(std::move(environment));
  // An early exit also ends the wait, so the second state check tells a listening program from a
  // dead one.
  if (!WaitUntil([&] { return UdpPortBound(port_) || process->state() != QProcess::Running; }) ||
      process->state() != QProcess::Running) {
    throw std::runtime_error("ringdex did not listen: " +
                             process->readAllStandardError().toStdString());
  }
  return process;
}

void RingdexFolders::SendCall(std::string_view number) const {
  const std::string datagram =
      "<190>Jun 10 14:03:27 192.168.0.1 [ISDN] Detect call at bri1 from " + std::string(number);
  QUdpSocket sender;
  sender.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                       QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port_));
}

int RingdexFolders::CallsInHistory(std::string_view number) const {
  int count = 0;
  // This is a suffix match: the number must be written as the history shows it, and an empty one
  // counts every line.
  for (const std::string& line : FileLines(History())) count += line.ends_with(number) ? 1 : 0;
  return count;
}

}  // namespace e2e
