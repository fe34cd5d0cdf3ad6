// The receiving socket on Linux: bound here where the system lets this
// program bind the port, else by the helper program, which hands it over
// through a socket pair (SCM_RIGHTS) on its descriptor 3.

#include "platform/udp_port.h"

#include "platform/file_descriptor.h"
#include "platform/program_folder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace udp_port {
namespace {

// The helper's end of the socket pair, as the helper expects it.
constexpr int kHelperDescriptor = 3;
// The helper answers at once; one that does not is ended.
constexpr int kHelperAnswerSeconds = 10;

using platform_posix::FileDescriptor;

sockaddr_in AnyAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

Opened BindHere(int port) {
  FileDescriptor s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (s.get() < 0) return {-1, errno};
  // Without SO_REUSEADDR, so that a syslog daemon already on the port is
  // reported instead of silently sharing it (and taking the datagrams).
  const sockaddr_in address = AnyAddress(port);
  if (::bind(s.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {-1, errno};
  return {s.release(), 0};
}

// A UDP socket of IPv4 bound to 0.0.0.0:port, and nothing else.
bool IsTheBoundPort(int fd, int port) {
  int value = 0;
  socklen_t size = sizeof value;
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &value, &size) != 0 || value != AF_INET) return false;
  size = sizeof value;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &value, &size) != 0 || value != SOCK_DGRAM) return false;
  size = sizeof value;
  if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &value, &size) != 0 || value != IPPROTO_UDP) return false;
  sockaddr_in bound{};
  socklen_t bound_size = sizeof bound;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bound_size) != 0) return false;
  return bound.sin_family == AF_INET && bound.sin_addr.s_addr == htonl(INADDR_ANY) &&
         ntohs(bound.sin_port) == port;
}

// The helper's one message: its error number (0 when it opened the port),
// with the socket attached when it did. Nothing when the message is missing
// or malformed.
std::optional<Opened> ReceiveAnswer(int fd, int port) {
  std::int32_t error = 0;
  iovec payload{&error, sizeof error};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &payload;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got;
  do {
    got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  // Whatever came attached is taken first, so that it is closed on every path.
  FileDescriptor socket;
  for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int received = -1;
      std::memcpy(&received, CMSG_DATA(part) + i * sizeof(int), sizeof received);
      if (socket.get() < 0) {
        socket.Reset(received);
      } else {
        ::close(received);  // one socket is asked for
      }
    }
  }
  if (got != static_cast<ssize_t>(sizeof error) || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) return std::nullopt;
  if (error != 0) return Opened{-1, error};
  if (socket.get() < 0 || !IsTheBoundPort(socket.get(), port)) return std::nullopt;
  const int flags = ::fcntl(socket.get(), F_GETFL);
  if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags | O_NONBLOCK) != 0) return std::nullopt;
  return Opened{socket.release(), 0};
}

// Starts the helper with `end` as its descriptor 3 and an empty environment.
pid_t StartHelper(const std::filesystem::path& helper, int end, int port) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  // dup2 clears close-on-exec, unless the descriptor is 3 already: it is never 3 here.
  ::posix_spawn_file_actions_adddup2(&actions, end, kHelperDescriptor);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t end_signals;
  sigemptyset(&end_signals);
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) sigaddset(&end_signals, signal_number);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &end_signals);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const std::string program = helper.string();
  std::string port_text = std::to_string(port);
  char* argv[] = {const_cast<char*>(program.c_str()), port_text.data(), nullptr};
  char* envp[] = {nullptr};
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

}  // namespace

std::optional<Opened> OpenThrough(const std::filesystem::path& helper, int port) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return std::nullopt;
  FileDescriptor ours(pair[0]);
  FileDescriptor theirs(pair[1]);
  if (theirs.get() <= kHelperDescriptor) {
    // Moved above 3, so that the helper's dup2 makes a descriptor it keeps.
    const int moved = ::fcntl(theirs.get(), F_DUPFD_CLOEXEC, kHelperDescriptor + 1);
    if (moved < 0) return std::nullopt;
    theirs.Reset(moved);
  }
  const timeval limit{kHelperAnswerSeconds, 0};
  ::setsockopt(ours.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  const pid_t pid = StartHelper(helper, theirs.get(), port);
  // The helper holds its own end now: ours sees the end of the stream once
  // the helper has ended, answer or not.
  theirs.Reset();
  if (pid < 0) return std::nullopt;
  std::optional<Opened> answer = ReceiveAnswer(ours.get(), port);
  if (!answer) ::kill(pid, SIGKILL);  // no answer in time, or a wrong one: it has done its part
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return answer;
}

Opened Open(int port) {
  Opened opened = BindHere(port);
  // Only a port below 1024 may need a right that this program lacks.
  if (opened.socket >= 0 || port >= 1024 || (opened.error != EACCES && opened.error != EPERM)) return opened;
  std::filesystem::path helper;
  try {
    helper = program_folder::ExecutableDir() / kHelperName;
  } catch (const std::exception&) {
    return opened;
  }
  if (::access(helper.c_str(), X_OK) != 0) return opened;
  return OpenThrough(helper, port).value_or(opened);
}

void Close(std::intptr_t socket) {
  if (socket >= 0) ::close(static_cast<int>(socket));
}

}  // namespace udp_port
