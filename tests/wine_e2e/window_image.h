#pragma once

// A window of another program as the screen shows it (frame, menu and all),
// saved as PNG by the system's own image encoder (WIC).

#include <windows.h>

#include <filesystem>

namespace wine_e2e {

struct ImageFacts {
  int width = 0;
  int height = 0;
  int colours = 0;  // distinct colours, counted up to 1000
};

// Brings the window above the others, waits for it to paint, and saves what
// the screen shows of it. Throws when the image cannot be taken or written.
ImageFacts SaveWindowImage(HWND window, const std::filesystem::path& png_file);

}  // namespace wine_e2e
