// Every control inside a group box is drawn: the box's frame and caption
// lie under them, whether or not a control is in the tab order (the
// settings editor's hint under its reset check box is in none). Read from
// the pixels the form shows where each control stands, at the prefix's dpi.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/win32/win32_impl.h"
#include "support/temp_dir.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The form's client area as it shows it, children included, as 32-bit
// pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  // The pixels of `rect` (form client coordinates) not of the colour `face`.
  int InkIn(const RECT& rect, COLORREF face) const {
    int ink = 0;
    for (int y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, height); ++y) {
      for (int x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, width); ++x) {
        if (pixels[static_cast<std::size_t>(y * width + x)] != face) ++ink;
      }
    }
    return ink;
  }
};

Picture PictureOf(HWND form) {
  RECT client{};
  GetClientRect(form, &client);
  Picture picture{client.right, client.bottom, {}};
  // A device context without the form's clipping of its children: the
  // pixels the screen shows there, whoever painted them.
  HDC dc = GetDCEx(form, nullptr, DCX_CACHE);
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, picture.width, picture.height, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* bgrx = static_cast<const unsigned char*>(bits);
  for (int i = 0; i < picture.width * picture.height; ++i) {
    picture.pixels.push_back(RGB(bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(form, dc);
  return picture;
}

RECT InForm(HWND form, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct Inside {
  const char* what;
  std::function<TControl*(TGroupBox*)> make;
  bool in_tab_order;
};

template <class Control>
std::function<TControl*(TGroupBox*)> Make(int left, int top, int width, int height, const char* caption = nullptr) {
  return [=](TGroupBox* box) {
    Control* control = nullptr;
    if constexpr (std::is_same_v<Control, TEdit>) {
      control = new TEdit(box);
    } else {
      control = new Control(box, caption);
    }
    control->SetBounds(left, top, width, height);
    return control;
  };
}

}  // namespace

TEST(Win32GroupBox, EveryControlInsideIsDrawnInOrOutOfTheTabOrder) {
  static const std::string kHint = testing_support::Sjis("デスクトップ画面の外へ");
  // ringcfg's reset box: a check box in the tab order and its hint in none;
  // and one of each other kind, both ways.
  const std::vector<Inside> table = {
      {"a check box in the tab order", Make<TCheckBox>(24, 24, 177, 17, "check"), true},
      {"a label in no tab order", Make<TLabel>(40, 48, 200, 12, kHint.c_str()), false},
      {"a radio button outside the tab order", Make<TRadioButton>(24, 68, 120, 17, "radio"), false},
      {"an edit box in the tab order", Make<TEdit>(24, 92, 121, 20), true},
      {"an edit box outside the tab order", Make<TEdit>(160, 92, 121, 20), false},
      {"a button outside the tab order", Make<TButton>(24, 118, 75, 25, "button"), false},
      {"a button in the tab order", Make<TButton>(110, 118, 75, 25, "tab"), true},
  };
  TForm form(TBorderStyle::Dialog);
  form.SetCaption("group box drawing test");
  form.SetClientSize(320, 170);
  auto* box = new TGroupBox(&form, "box");
  box->SetBounds(8, 8, 300, 154);
  std::vector<TControl*> made;
  std::vector<TControl*> tab_order;
  for (const Inside& inside : table) {
    made.push_back(inside.make(box));
    if (inside.in_tab_order) tab_order.push_back(made.back());
  }
  // As a form sets its tab order: these three, in this order.
  form.SetTabOrder({tab_order.at(0), tab_order.at(1), tab_order.at(2)});
  form.Show();
  HWND window = win32_testing::OurForm(L"group box drawing test");
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  application::ProcessMessages();  // the paint and erase messages the redraw queued

  const Picture picture = PictureOf(window);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const RECT rect = InForm(window, made[i]->GetImpl()->hwnd);
    const int area = (rect.right - rect.left) * (rect.bottom - rect.top);
    // Text, a box, a border: a control that is drawn leaves some of its
    // pixels out of the face colour that the group box paints.
    EXPECT_GE(picture.InkIn(rect, face), area / 50) << table[i].what << " is not drawn";
  }
  // Beside the check box the box is empty: there the picture is the face
  // colour, not ink everywhere.
  const RECT check = InForm(window, made[0]->GetImpl()->hwnd);
  const RECT inside = InForm(window, box->GetImpl()->hwnd);
  EXPECT_EQ(picture.InkIn({check.right + 2, check.top, inside.right - 8, check.bottom}, face), 0);
}
