// The application on Windows: the window classes, the toolkit's start
// (common controls, OLE for the shell's folder browser, Winsock), the hidden
// window that owns the forms and runs posted calls, and the message loop.

#include "platform/forms/application.h"

#include "platform/forms/toolkit.h"

#include "platform/cp932_wide.h"
#include "platform/forms/error_report.h"
#include "platform/forms/form.h"
#include "platform/win32/win32_impl.h"

#include <commctrl.h>
#include <ole2.h>
#include <winsock2.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace win32 {
namespace {

HWND g_application_window = nullptr;

LRESULT CALLBACK HiddenProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kPostedCall) {
    std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lparam));
    if (call && *call) error_report::Guard(*call);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void RegisterClasses(HINSTANCE instance) {
  // The program's icon (resource 1) on every form; the system's otherwise.
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));

  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = ContainerProc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);

  WNDCLASSEXW container = form;
  container.hIcon = nullptr;
  container.lpszClassName = kContainerClass;
  RegisterClassExW(&container);

  WNDCLASSEXW hidden{};
  hidden.cbSize = sizeof hidden;
  hidden.lpfnWndProc = HiddenProc;
  hidden.hInstance = instance;
  hidden.hIcon = icon;
  hidden.lpszClassName = kHiddenClass;
  RegisterClassExW(&hidden);
}

// The form a message belongs to, for the keyboard's dialog navigation (Tab
// between controls, Enter on the default button).
HWND DialogOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  wchar_t name[32] = {};
  GetClassNameW(root, name, 32);
  return std::wstring_view(name) == kFormClass ? root : nullptr;
}

}  // namespace

HWND ApplicationWindow() { return g_application_window; }
TForm* MainForm() { return application::MainForm(); }

std::wstring Wide(std::string_view cp932) { return cp932::ToWide(cp932); }
std::string Cp932Lossy(std::wstring_view wide) { return cp932::FromWideLossy(wide); }

std::wstring WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

int NextControlId() {
  // Menu commands use 1000 and up; IDOK and IDCANCEL (1, 2) stay free, so
  // Enter and Escape never reach a control by chance.
  static int next = 100;
  return next < 999 ? next++ : 100;
}

// One message through the dialog navigation of its form, or dispatched.
void Pump(MSG& msg) {
  if (HWND dialog = DialogOf(msg.hwnd); dialog && IsDialogMessageW(dialog, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

}  // namespace win32

namespace application {

struct TApplication::Impl {
  bool ole = false;
  bool winsock = false;
};

TApplication::TApplication(int&, char**) : impl_(std::make_unique<Impl>()) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  impl_->ole = SUCCEEDED(OleInitialize(nullptr));
  WSADATA data{};
  impl_->winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  win32::RegisterClasses(instance);
  win32::g_application_window =
      CreateWindowExW(0, win32::kHiddenClass, win32::Wide(Title()).c_str(), WS_POPUP, 0, 0, 0, 0,
                      nullptr, nullptr, instance, nullptr);
  if (!win32::g_application_window) throw std::runtime_error("CreateWindowExW failed");
}

TApplication::~TApplication() {
  DestroyWindow(win32::g_application_window);
  win32::g_application_window = nullptr;
  if (impl_->winsock) WSACleanup();
  if (impl_->ole) OleUninitialize();
}

int Run(TForm& main_form) {
  SetMainForm(&main_form);
  main_form.Show();
  MSG msg;
  int exit_code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      exit_code = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) break;
    win32::Pump(msg);
  }
  SetMainForm(nullptr);
  return exit_code;
}

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Left for the outer loop, which ends on it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    win32::Pump(msg);
  }
}

void Post(std::function<void()> call) {
  auto* posted = new std::function<void()>(std::move(call));
  if (!PostMessageW(win32::g_application_window, win32::kPostedCall, 0, reinterpret_cast<LPARAM>(posted))) {
    delete posted;
  }
}

namespace toolkit {
void EndMessageLoop(int exit_code) { PostQuitMessage(exit_code); }
}  // namespace toolkit

bool HasDisplay() { return true; }

// The end of the Windows session reaches the main form's message map.
void SetSessionHooks(SessionHooks) {}

}  // namespace application
