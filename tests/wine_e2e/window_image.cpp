/*
 * Copies a window's pixels off the screen, writes them as a 24-bit PNG through WIC and reports the
 * picture's size and number of distinct colours. SaveWindowImage raises the window, copies it by
 * GDI into a byte vector and frees the GDI objects; only then does WritePng encode that vector,
 * and the same bytes are counted for the colours. Both must agree on the layout: blue, green, red,
 * top row first, rows padded to `stride`. Failures that are checked come out as
 * std::runtime_error.
 */
#include "window_image.h"

#include <wincodec.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wine_e2e {
namespace {

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(std::string("window image: ") + what + " failed");
}

// A COM interface pointer released at the end of its scope.
template <typename T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  // For out parameters: it hands out the raw pointer's address without releasing what is held, so
  // each Com is filled only once.
  T** operator&() { return &p; }
};

void WritePng(const std::vector<unsigned char>& bgr, int width, int height, int stride,
              const std::filesystem::path& png_file) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    // The inner block releases every interface before CoUninitialize below.
    Com<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(&factory)),
          "the image factory");
    Com<IWICStream> stream;
    Check(factory->CreateStream(&stream), "the stream");
    Check(stream->InitializeFromFilename(png_file.wstring().c_str(), GENERIC_WRITE), "the file");
    Com<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "the PNG encoder");
    Check(encoder->Initialize(stream.p, WICBitmapEncoderNoCache), "the encoder's start");
    Com<IWICBitmapFrameEncode> frame;
    Check(encoder->CreateNewFrame(&frame, nullptr), "the frame");
    Check(frame->Initialize(nullptr), "the frame's start");
    Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "the size");
    // SetPixelFormat may put the nearest format the encoder supports in `format`, so it is
    // compared afterwards; the bytes fit this one only.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format), "the pixel format");
    if (format != GUID_WICPixelFormat24bppBGR) throw std::runtime_error("window image: no 24-bit PNG");
    Check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride),
                             static_cast<UINT>(bgr.size()), const_cast<BYTE*>(bgr.data())),
          "the pixels");
    // The frame must be committed before its encoder.
    Check(frame->Commit(), "the frame's end");
    Check(encoder->Commit(), "the file's end");
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace

ImageFacts SaveWindowImage(HWND window, const std::filesystem::path& png_file) {
  // Above the windows of the other tests on the same display.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
  // The other process paints in its own time and nothing here reports when it is done, hence a
  // fixed wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) throw std::runtime_error("window image: the window has no size");

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as PNG has it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
  // GDI may batch drawing; the copy must be finished before `bits` is read directly.
  GdiFlush();
  // DIB rows end on a multiple of four bytes: a width of 101 takes 303 bytes, so the stride is
  // 304.
  const int stride = (width * 3 + 3) & ~3;
  // Copied out, because `bits` goes away with the bitmap.
  std::vector<unsigned char> pixels(static_cast<const unsigned char*>(bits),
                                    static_cast<const unsigned char*>(bits) + stride * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Thrown only now, so that the GDI objects are freed and the window is no longer topmost.
  if (!copied) throw std::runtime_error("window image: BitBlt from the screen failed");

  WritePng(pixels, width, height, stride, png_file);

  std::set<unsigned> colours;
  for (int y = 0; y < height && colours.size() < 1000; ++y) {
    for (int x = 0; x < width && colours.size() < 1000; ++x) {
      const unsigned char* p = &pixels[static_cast<std::size_t>(y * stride + x * 3)];
      colours.insert(p[0] | (p[1] << 8) | (p[2] << 16));
    }
  }
  return {width, height, static_cast<int>(colours.size())};
}

}  // namespace wine_e2e
