/* ringdex-port PORT: opens UDP port PORT (1 to 65535) on every local IPv4
 * address and hands the socket to the program that started it, through the
 * Unix socket on its descriptor 3: one message of four bytes, 0 with the
 * bound socket attached, or the error number of the socket's making or of
 * its bind (EADDRINUSE, EACCES, ...) with nothing attached.
 *
 * The one program of the package with the right to bind ports below 1024
 * (the file capability cap_net_bind_service), so it does nothing else: it
 * takes no argument but the port, clears its environment before anything
 * else, links nothing but the C library, and makes the socket itself, so
 * that what it hands over is a UDP socket and nothing else. Bound without
 * SO_REUSEADDR: a port another program holds is reported in use.
 *
 * Exit codes: 0 handed over; 1 the port could not be opened (its error
 * number was sent); 2 the arguments are wrong (nothing sent); 3 descriptor 3
 * is no Unix socket, or the answer could not be sent. */

#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

enum { kAnswerDescriptor = 3 };

/* The port of a text made of one to five decimal digits, 1 to 65535; 0 for
 * anything else (a sign, spaces, a leading zero, letters, an empty text). */
static int ParsePort(const char* text) {
  size_t length = strlen(text);
  if (length < 1 || length > 5 || text[0] == '0') return 0;
  long port = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    port = port * 10 + (text[i] - '0');
  }
  return port <= 65535 ? (int)port : 0;
}

static int IsUnixSocket(int fd) {
  int domain = 0;
  socklen_t size = sizeof domain;
  return getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_UNIX;
}

/* The answer: `error`, and `socket` attached when it is a descriptor. */
static int Answer(int32_t error, int socket) {
  struct iovec payload = {&error, sizeof error};
  union {
    char bytes[CMSG_SPACE(sizeof(int))];
    struct cmsghdr align;
  } control;
  memset(&control, 0, sizeof control);
  struct msghdr message;
  memset(&message, 0, sizeof message);
  message.msg_iov = &payload;
  message.msg_iovlen = 1;
  if (socket >= 0) {
    message.msg_control = control.bytes;
    message.msg_controllen = sizeof control.bytes;
    struct cmsghdr* part = CMSG_FIRSTHDR(&message);
    part->cmsg_level = SOL_SOCKET;
    part->cmsg_type = SCM_RIGHTS;
    part->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(part), &socket, sizeof socket);
  }
  ssize_t sent;
  do {
    sent = sendmsg(kAnswerDescriptor, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == (ssize_t)sizeof error;
}

int main(int argc, char** argv) {
  clearenv();
  const int port = argc == 2 ? ParsePort(argv[1]) : 0;
  if (port == 0) {
    fputs("usage: ringdex-port PORT (1-65535), started by ringdex with a Unix socket as descriptor 3\n", stderr);
    return 2;
  }
  if (!IsUnixSocket(kAnswerDescriptor)) {
    fputs("ringdex-port: descriptor 3 is no Unix socket; only ringdex starts this program\n", stderr);
    return 3;
  }
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (s < 0) return Answer(errno, -1) ? 1 : 3;
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons((uint16_t)port);
  if (bind(s, (const struct sockaddr*)&address, sizeof address) != 0) {
    const int error = errno;
    close(s);
    return Answer(error, -1) ? 1 : 3;
  }
  return Answer(0, s) ? 0 : 3;
}
