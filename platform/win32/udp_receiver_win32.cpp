// The UDP component on Windows: a Winsock socket whose readiness
// (WSAAsyncSelect, FD_READ) arrives as a window message on a hidden window
// of the user-interface thread; every datagram waiting is read into the
// component's queue and handed on in the same turn of the message loop (a
// modal box's nested loop dispatches the next readiness message too).

#include "platform/forms/udp_receiver.h"

#include "platform/udp_port.h"
#include "platform/win32/win32_impl.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

struct TNMUDP::Impl {
  TNMUDP* udp = nullptr;
  HWND window = nullptr;
  SOCKET socket = INVALID_SOCKET;

  void Close() {
    if (socket != INVALID_SOCKET) closesocket(socket);  // also ends its notifications
    socket = INVALID_SOCKET;
  }

  // Everything waiting on the socket, each datagram cut to kBufferSize bytes.
  void ReadAll() {
    char buffer[kBufferSize];
    for (;;) {
      sockaddr_in from{};
      int from_size = sizeof from;
      int count = recvfrom(socket, buffer, kBufferSize, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
      if (count == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error == WSAEMSGSIZE) {
          count = kBufferSize;  // the first kBufferSize bytes are in the buffer
        } else if (error == WSAECONNRESET) {
          continue;  // an ICMP "port unreachable" for something sent earlier: no datagram
        } else {
          break;  // WSAEWOULDBLOCK: nothing more waits
        }
      }
      char ip[INET_ADDRSTRLEN] = "";
      InetNtopA(AF_INET, &from.sin_addr, ip, sizeof ip);
      udp->Queue(std::string(buffer, static_cast<std::size_t>(count)), ip, ntohs(from.sin_port));
    }
    udp->DeliverQueued();
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (impl && msg == win32::kSocketReady) {
      if (static_cast<SOCKET>(wparam) == impl->socket && WSAGETSELECTEVENT(lparam) == FD_READ) impl->ReadAll();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
};

namespace {

constexpr wchar_t kSocketWindowClass[] = L"RingdexSocket";

// Room for the datagrams that arrive while the thread is held up (a large
// history written, a modal box opening): a flood of syslog lines must not be
// dropped by a small default buffer.
constexpr int kReceiveBufferBytes = 4 << 20;

std::string SystemMessage(int error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) message = L"Winsock " + std::to_wstring(error);
  return win32::Cp932Lossy(message);
}

}  // namespace

namespace win32 {

TNMUDP::PortProblem BindProblem(int error) {
  switch (error) {
    case WSAEADDRINUSE:
      return TNMUDP::PortProblem::InUse;
    case WSAEACCES:
      // Another program holds the port for itself, or the system refuses
      // it: Windows does not say which.
      return TNMUDP::PortProblem::InUseOrDenied;
    default:
      return TNMUDP::PortProblem::Other;
  }
}

}  // namespace win32

TNMUDP::TNMUDP(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Impl::Proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kSocketWindowClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
  impl_->udp = this;
  impl_->window = CreateWindowExW(0, kSocketWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
}

TNMUDP::~TNMUDP() {
  impl_->Close();
  DestroyWindow(impl_->window);
}

void TNMUDP::Close() { impl_->Close(); }

void TNMUDP::Open(int port) {
  const udp_port::Opened opened = udp_port::Open(port);
  if (opened.socket == -1) {
    const PortProblem problem = win32::BindProblem(opened.error);
    throw PortError(port, problem, problem == PortProblem::Other ? SystemMessage(opened.error) : std::string());
  }
  const SOCKET s = static_cast<SOCKET>(opened.socket);
  int buffer = kReceiveBufferBytes;
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
  if (WSAAsyncSelect(s, impl_->window, win32::kSocketReady, FD_READ) == SOCKET_ERROR) {
    const int error = WSAGetLastError();
    closesocket(s);
    throw PortError(port, PortProblem::Other, SystemMessage(error));
  }
  impl_->socket = s;
}

bool TNMUDP::IsBound() const { return impl_->socket != INVALID_SOCKET; }
