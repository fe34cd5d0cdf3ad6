// Fonts by name as the form descriptions give them, their heights scaled
// from the designed 96 dpi to the screen's. The faces they name (the
// form layer's default and the call list's fixed one) are on every Japanese
// Windows; elsewhere (another language's Windows, Wine) a Japanese face of
// the same pitch stands in, so that no text shows as empty boxes.

#include "platform/win32/win32_impl.h"

#include "platform/win32/dpi.h"

#include <map>
#include <tuple>
#include <vector>

namespace win32 {
namespace {

const std::vector<std::wstring>& Fallbacks(bool fixed_pitch) {
  static const std::vector<std::wstring> proportional{L"MS PGothic", L"MS UI Gothic", L"Meiryo UI",
                                                      L"Yu Gothic UI", L"Noto Sans CJK JP",
                                                      L"IPAPGothic", L"VL PGothic"};
  static const std::vector<std::wstring> fixed{L"MS Gothic", L"Noto Sans Mono CJK JP",
                                               L"Noto Sans CJK JP", L"IPAGothic", L"VL Gothic"};
  return fixed_pitch ? fixed : proportional;
}

LOGFONTW Describe(const std::wstring& face, int height, bool fixed_pitch) {
  LOGFONTW font{};
  font.lfHeight = -height;  // character height, as the form descriptions mean it
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = static_cast<BYTE>((fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_MODERN);
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return font;
}

// Whether the system has the face itself, not a stand-in the font mapper
// would choose for it.
bool HasFace(const std::wstring& face) {
  HDC dc = GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

HFONT Create(const TFont& font, UINT dpi) {
  const int height = ToScreen(font.Height, dpi);
  std::vector<std::wstring> faces{Wide(font.Name)};
  for (const std::wstring& face : Fallbacks(font.FixedPitch)) faces.push_back(face);
  for (const std::wstring& face : faces) {
    if (!face.empty() && HasFace(face)) {
      const LOGFONTW description = Describe(face, height, font.FixedPitch);
      if (HFONT made = CreateFontIndirectW(&description)) return made;
    }
  }
  // No face of ours at all: the font mapper picks a Japanese one by charset and pitch.
  const LOGFONTW description = Describe(L"", height, font.FixedPitch);
  return CreateFontIndirectW(&description);
}

}  // namespace

HFONT FontFor(const TFont& font, UINT dpi) {
  static std::map<std::tuple<std::string, int, bool, UINT>, HFONT> made;
  const auto key = std::make_tuple(font.Name, font.Height, font.FixedPitch, dpi);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, Create(font, dpi)).first;
  return found->second;
}

HFONT NarrowedFont(HFONT font, LONG width) {
  static std::map<std::pair<HFONT, LONG>, HFONT> made;
  const auto key = std::make_pair(font, width);
  auto found = made.find(key);
  if (found == made.end()) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    description.lfWidth = width;
    HFONT narrow = CreateFontIndirectW(&description);
    found = made.emplace(key, narrow ? narrow : font).first;
  }
  return found->second;
}

}  // namespace win32
