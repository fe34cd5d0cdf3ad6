#pragma once

// The receiving socket of the UDP component: an IPv4 UDP socket bound to
// 0.0.0.0:port, taken exclusively (a port another program holds counts as in
// use, even if that program would share it).
//
// On Linux a port below 1024 needs the right to bind such ports. The logger
// does not have it: anything that runs inside it (a style or input plugin
// the user's environment names) would have it too. A small helper program
// beside the executable, ringdex-port, has that right and nothing else to
// do: started with the port, it opens the socket and hands it over through
// a socket pair. A port the logger may bind itself (1024 and above, or any
// port where the system lets everyone, or for root) is bound here. On
// Windows the program always binds the port itself.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace udp_port {

// The helper's file name, beside the executable (Linux).
inline constexpr std::string_view kHelperName = "ringdex-port";

// A socket of the system, or why there is none.
struct Opened {
  // A POSIX descriptor (non-blocking and closed on exec) or a Winsock SOCKET;
  // -1 when none was opened.
  std::intptr_t socket = -1;
  // The system's error number when none was opened (errno on Linux, the
  // Winsock error on Windows), as the bind or the socket's making gave it.
  int error = 0;
};

// Opens the port (1 to 65535), through the helper beside the executable
// where the system refuses this program the port and a helper is there.
// A helper that is missing or gives no socket leaves the system's refusal.
Opened Open(int port);

// The port opened by `helper` and handed over, whatever this program may
// bind itself: its socket, or the error number of the helper's bind. Nothing
// when the helper could not be started, gave no answer, ended without one or
// handed over something else than a UDP socket bound to 0.0.0.0:port.
std::optional<Opened> OpenThrough(const std::filesystem::path& helper, int port);

// Closes a socket that Open or OpenThrough gave.
void Close(std::intptr_t socket);

}  // namespace udp_port
