// The dpi functions that Windows 7 lacks (GetDpiForWindow, GetDpiForSystem,
// AdjustWindowRectExForDpi from Windows 10; GetDpiForMonitor from 8.1) are
// looked up when the program runs; without them every window has the
// system's dpi, which is what Windows 7 gives a program aware of it.

#include "platform/win32/dpi.h"

#include <commctrl.h>

namespace win32 {
namespace {

template <class Function>
Function Lookup(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  // shcore is not loaded by every program; only from the system's folder.
  if (!loaded) loaded = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return loaded ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

int ToScreen(int designed, UINT dpi) { return MulDiv(designed, static_cast<int>(dpi), static_cast<int>(kDesignedDpi)); }

int ToDesigned(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(kDesignedDpi), static_cast<int>(dpi)); }

UINT SystemDpi() {
  static const auto for_system = Lookup<DpiForSystem>(L"user32.dll", "GetDpiForSystem");
  if (for_system) return for_system();
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignedDpi;
}

UINT WindowDpi(HWND hwnd) {
  static const auto for_window = Lookup<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = for_window ? for_window(hwnd) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

UINT DpiOfPlace(const RECT& screen_rect) {
  static const auto for_monitor = Lookup<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (for_monitor && SUCCEEDED(for_monitor(MonitorFromRect(&screen_rect, MONITOR_DEFAULTTONEAREST),
                                           kEffectiveDpi, &x, &y)) && y != 0) {
    return y;
  }
  return SystemDpi();
}

void AdjustFrameForDpi(RECT& rect, DWORD style, bool has_menu, DWORD ex_style, UINT dpi) {
  static const auto for_dpi = Lookup<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (for_dpi && for_dpi(&rect, style, has_menu, ex_style, dpi)) return;
  AdjustWindowRectEx(&rect, style, has_menu, ex_style);
}

HICON SmallProgramIcon() {
  static const HICON icon = [] {
    HICON loaded = nullptr;
    if (FAILED(LoadIconMetric(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), LIM_SMALL, &loaded))) {
      LoadIconMetric(nullptr, reinterpret_cast<PCWSTR>(IDI_APPLICATION), LIM_SMALL, &loaded);
    }
    return loaded;
  }();
  return icon;
}

}  // namespace win32
