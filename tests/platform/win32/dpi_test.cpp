// The forms on a screen of another dpi than the 96 they are laid out for:
// their designed pixels and font heights are scaled by the screen's dpi,
// the bounds they are given come back as given, a form moved to a monitor
// of another dpi scales its controls and comes back to the very same pixels,
// and the tray icon is the notification area's size. The test program runs
// once in a prefix at 96 dpi and once in one at 144 (RINGDEX_TEST_DPI).

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_impl.h"
#include "support/screen_dpi.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using testing_support::Scaled;
using testing_support::ScreenDpi;

// A child window's place in its parent's client area, in its pixels.
RECT PlaceOf(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

RECT ScaledRect(const TRect& designed, UINT dpi) {
  return Rect(Scaled(designed.Left, dpi), Scaled(designed.Top, dpi), Scaled(designed.Width, dpi),
              Scaled(designed.Height, dpi));
}

LONG FontHeightOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// The width of a control's text in the font it draws it with.
int TextWidthOf(HWND control) {
  wchar_t text[256] = {};
  const int length = GetWindowTextW(control, text, 256);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

::testing::AssertionResult SameRect(const RECT& got, const RECT& wanted) {
  if (EqualRect(&got, &wanted)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << ")-(" << got.right << ","
                                       << got.bottom << ") where (" << wanted.left << "," << wanted.top << ")-("
                                       << wanted.right << "," << wanted.bottom << ") was wanted";
}

}  // namespace

static bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(Win32Dpi, TheScreenHasTheDpiThePrefixWasMadeFor) {
  EXPECT_TRUE(testing_support::ScreenHasTheDpiAskedFor());
  EXPECT_EQ(win32::SystemDpi(), ScreenDpi());
}

// Rounded to the nearest both ways, a stored value survives any scale of
// 100 % or more, so restarting at 144 dpi moves a window by no pixel. (A
// truncating scale would lose a pixel: 419 at 150 % is 628, and back 418.)
TEST(Win32Dpi, DesignedPixelsComeBackFromTheScreensPixelsAtEveryDpiFrom96Up) {
  for (UINT dpi = 96; dpi <= 480; ++dpi) {
    for (int designed = -4000; designed <= 4000; ++designed) {
      ASSERT_EQ(win32::ToDesigned(win32::ToScreen(designed, dpi), dpi), designed) << "at " << dpi << " dpi";
    }
  }
}

TEST(Win32Dpi, DesignedPixelsAreScaledToTheNearestScreenPixel) {
  struct Case {
    int designed;
    UINT dpi;
    int screen;
  };
  const Case cases[] = {
      {418, 96, 418},  // 100 %: as designed
      {418, 144, 627},  // the logger's width at 150 %
      {419, 144, 629},  // 628.5: the half goes up
      {463, 120, 579},  // 578.75 at 125 %
      {-53, 144, -80},  // left of the primary screen: -79.5, away from zero
      {12, 144, 18},    // the forms' font height
      {1, 120, 1},      // 1.25
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::ToScreen(c.designed, c.dpi), c.screen) << c.designed << " at " << c.dpi;
    EXPECT_EQ(win32::ToDesigned(c.screen, c.dpi), c.designed) << c.screen << " at " << c.dpi;
  }
}

TEST(Win32Dpi, FormsControlsAndFontsAreTheirDesignedSizeTimesTheScreensDpi) {
  const UINT dpi = ScreenDpi();
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("dpi test");
  form.SetClientSize(300, 200);
  auto* box = new TGroupBox(&form, "box");
  box->SetBounds(8, 8, 201, 121);
  auto* edit = new TEdit(box);
  edit->SetBounds(13, 27, 121, 20);
  auto* fixed = new TLabel(&form, "fixed");
  fixed->SetFont({"", 15, true});
  fixed->SetBounds(8, 150, 99, 17);

  HWND window = win32_testing::OurForm(L"dpi test");
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_TRUE(SameRect(client, Rect(0, 0, Scaled(300, dpi), Scaled(200, dpi))));
  HWND box_window = FindWindowExW(window, nullptr, L"RingdexContainer", nullptr);
  HWND edit_window = FindWindowExW(box_window, nullptr, L"Edit", nullptr);
  HWND fixed_window = FindWindowExW(window, nullptr, L"Static", L"fixed");
  EXPECT_TRUE(SameRect(PlaceOf(box_window), Rect(Scaled(8, dpi), Scaled(8, dpi), Scaled(201, dpi), Scaled(121, dpi))));
  EXPECT_TRUE(SameRect(PlaceOf(edit_window), Rect(Scaled(13, dpi), Scaled(27, dpi), Scaled(121, dpi), Scaled(20, dpi))));
  EXPECT_EQ(FontHeightOf(edit_window), -Scaled(12, dpi)) << "the forms' default font, 12 designed pixels";
  EXPECT_EQ(FontHeightOf(fixed_window), -Scaled(15, dpi)) << "a font of the control's own";

  // The form layer sees the designed numbers.
  EXPECT_EQ(box->Bounds(), (TRect{8, 8, 201, 121}));
  EXPECT_EQ(edit->Bounds(), (TRect{13, 27, 121, 20}));
}

// The logger saves its window's bounds at the end and applies them at the
// next start: what comes back is what was set, at any dpi.
TEST(Win32Dpi, AFormsBoundsComeBackAsTheyWereSet) {
  const UINT dpi = ScreenDpi();
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("dpi test");
  HWND window = win32_testing::OurForm(L"dpi test");
  const TRect bounds[] = {{0, 0, 418, 180}, {53, 37, 419, 181}, {301, 199, 333, 211}};
  for (const TRect& set : bounds) {
    form.SetBounds(set.Left, set.Top, set.Width, set.Height);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_TRUE(SameRect(frame, ScaledRect(set, dpi))) << set.Left << "," << set.Top;
    EXPECT_EQ(form.Bounds(), set);
  }
}

// WM_DPICHANGED, as Windows sends it when a window is dragged to a monitor
// of another scale: the controls and fonts take the new dpi, the form takes
// the place Windows suggests, and back on the first monitor every control
// stands on the very pixels it stood on before, in the same font.
TEST(Win32Dpi, AFormMovedToAMonitorOfAnotherDpiScalesItsControlsAndComesBackExactly) {
  const UINT first = ScreenDpi();
  const UINT other = first == 96 ? 144 : 96;
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("dpi move test");
  form.SetClientSize(300, 200);
  auto* box = new TGroupBox(&form, "box");
  box->SetBounds(8, 8, 201, 121);
  auto* radio = new TRadioButton(box, "radio");
  radio->SetBounds(24, 16, 113, 17);
  auto* edit = new TEdit(box);
  edit->SetBounds(13, 43, 121, 20);
  auto* fitted = new TLabel(box, "a hint narrowed to fit its designed width");
  fitted->SetBounds(13, 70, 60, 12);
  fitted->SetFitToWidth(true);
  auto* sized = new TLabel(&form, "Version 1.97");
  sized->SetBounds(80, 140, 0, 0);
  sized->SetAutoSize(true);
  auto* button = new TButton(&form, "OK");
  button->SetBounds(111, 168, 75, 25);
  const std::vector<std::pair<TControl*, TRect>> designed = {
      {box, {8, 8, 201, 121}}, {radio, {24, 16, 113, 17}}, {edit, {13, 43, 121, 20}}, {button, {111, 168, 75, 25}}};

  HWND window = win32_testing::OurForm(L"dpi move test");
  std::vector<HWND> windows;  // every child, the group box's frame too
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  ASSERT_EQ(windows.size(), 7u);
  const auto places = [&] {
    std::vector<RECT> rects;
    for (HWND child : windows) rects.push_back(PlaceOf(child));
    return rects;
  };
  const auto fonts = [&] {
    std::vector<LONG> heights;
    for (HWND child : windows) heights.push_back(FontHeightOf(child));
    return heights;
  };
  const std::vector<RECT> places_before = places();
  const std::vector<LONG> fonts_before = fonts();
  const TRect fitted_before = fitted->Bounds();
  const TRect sized_before = sized->Bounds();

  RECT suggested{100, 50, 100 + Scaled(320, other), 50 + Scaled(240, other)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.top, 50);
  for (const auto& [control, bounds] : designed) {
    EXPECT_TRUE(SameRect(PlaceOf(control->GetImpl()->hwnd), ScaledRect(bounds, other)));
    EXPECT_EQ(control->Bounds(), bounds);
  }
  for (HWND child : windows) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    // Our containers draw no text; the fitted label's font is narrowed.
    if (std::wstring_view(name) == win32::kContainerClass || child == fitted->GetImpl()->hwnd) continue;
    EXPECT_EQ(FontHeightOf(child), -Scaled(12, other));
  }
  // The auto-sized label is its text's size in the new font; the fitted one
  // keeps its designed width.
  RECT text = PlaceOf(sized->GetImpl()->hwnd);
  EXPECT_EQ(text.right - text.left, TextWidthOf(sized->GetImpl()->hwnd));
  text = PlaceOf(fitted->GetImpl()->hwnd);
  EXPECT_EQ(text.right - text.left, Scaled(60, other));
  EXPECT_LE(TextWidthOf(fitted->GetImpl()->hwnd), Scaled(60, other));

  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(first, first), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(places(), places_before);
  EXPECT_EQ(fonts(), fonts_before);
  EXPECT_EQ(fitted->Bounds(), fitted_before);
  EXPECT_EQ(sized->Bounds(), sized_before);
}

// A list view's columns are designed widths: scaled by the screen's dpi and
// given back as designed; moved to a monitor of another dpi they scale
// with the rest, a width the user dragged too, and back on the first
// monitor they are the very same pixels again.
TEST(Win32Dpi, ListViewColumnsAreTheirDesignedWidthsTimesTheScreensDpi) {
  const UINT first = ScreenDpi();
  const UINT other = first == 96 ? 144 : 96;
  TForm form(TBorderStyle::SizeableNoIcons);
  form.SetCaption("dpi list test");
  form.SetClientSize(400, 200);
  auto* list = new TListView(&form);
  list->SetBounds(8, 8, 384, 184);
  list->AddColumn("time", 90);
  list->AddColumn("number", 111);
  list->AddColumn("name", 157);
  list->OnData = [](std::size_t, std::size_t) { return std::string("0312345678"); };
  list->SetRowCount(3);
  HWND hwnd = list->GetImpl()->hwnd;
  const auto shown_widths = [&] {
    std::vector<int> widths;
    for (int column = 0; column < 3; ++column) {
      widths.push_back(static_cast<int>(SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, column, 0)));
    }
    return widths;
  };
  const auto row_height = [&] {
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    return row.bottom - row.top;
  };

  EXPECT_EQ(shown_widths(), (std::vector<int>{Scaled(90, first), Scaled(111, first), Scaled(157, first)}));
  EXPECT_EQ(list->ColumnWidth(1), 111);
  EXPECT_TRUE(SameRect(PlaceOf(hwnd), ScaledRect({8, 8, 384, 184}, first)));
  EXPECT_EQ(FontHeightOf(hwnd), -Scaled(12, first));
  EXPECT_GE(row_height(), Scaled(12, first)) << "a row holds a line of the font";

  // The user drags the second column's edge.
  SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(Scaled(130, first), 0));
  EXPECT_EQ(list->ColumnWidth(1), 130);
  const std::vector<int> widths_before = shown_widths();
  const int height_before = row_height();

  HWND window = win32_testing::OurForm(L"dpi list test");
  RECT suggested{100, 50, 100 + Scaled(420, other), 50 + Scaled(240, other)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(shown_widths(), (std::vector<int>{Scaled(90, other), Scaled(130, other), Scaled(157, other)}));
  EXPECT_EQ(list->ColumnWidth(0), 90);
  EXPECT_EQ(list->ColumnWidth(1), 130);
  EXPECT_EQ(FontHeightOf(hwnd), -Scaled(12, other));
  EXPECT_GE(row_height(), Scaled(12, other));

  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(first, first), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(shown_widths(), widths_before);
  EXPECT_EQ(row_height(), height_before);
}

// The shell shows the icon it is given at its small-icon size: a larger
// image would be shrunk, a smaller one blown up, either of them blurred.
TEST(Win32Dpi, TrayIconIsTheSmallIconSizeOfTheScreensDpi) {
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(win32::SmallProgramIcon(), &info));
  BITMAP image{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof image, &image);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_EQ(image.bmWidth, Scaled(16, ScreenDpi()));
  EXPECT_EQ(image.bmWidth, GetSystemMetrics(SM_CXSMICON));
}
