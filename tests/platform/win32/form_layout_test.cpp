// The programs' windows at the screen's dpi, as the user sees them: each is
// its designed size times the dpi, and no text is clipped: every text's
// extent in the font its control draws it with fits the control. The test
// program runs in a prefix at 96 dpi and in one at 144 (150 %). (The
// logger's main window holds only the call list; it is measured through the
// built program.)

#include "platform/forms/form.h"
#include "ringcfg/Unit1.h"
#include "ringdex/Unit2.h"
#include "ringdex/journal_form.h"
#include "ringdex/reception_monitor_form.h"
#include "ringdex/search_panel.h"
#include "platform/win32/win32_impl.h"
#include "support/screen_dpi.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::Scaled;
using testing_support::ScreenDpi;

struct Text {
  std::wstring text;
  SIZE extent{};     // in the control's font
  LONG em = 0;       // the characters' own height (the font's line less its leading)
};

Text TextOf(HWND control) {
  Text measured;
  wchar_t text[512] = {};
  measured.text.assign(text, static_cast<std::size_t>(GetWindowTextW(control, text, 512)));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32W(dc, measured.text.c_str(), static_cast<int>(measured.text.size()), &measured.extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  measured.em = metrics.tmHeight - metrics.tmInternalLeading;
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return measured;
}

// What does not fit in one control, empty when all of it does.
std::string Clipped(HWND control) {
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  const std::wstring window_class = name;
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  RECT client{};
  GetClientRect(control, &client);
  const Text text = TextOf(control);
  const auto report = [&](const char* what, LONG needed, LONG has) {
    return std::string(what) + " needs " + std::to_string(needed) + " pixels and has " + std::to_string(has);
  };
  if (window_class == L"Static") {
    if (text.extent.cx > client.right) return report("the label's width", text.extent.cx, client.right);
    if (text.extent.cy > client.bottom) return report("the label's height", text.extent.cy, client.bottom);
  } else if (window_class == L"Edit") {
    // Laid out for the named face's line; a stand-in face with more leading
    // has a taller line, but its characters must fit.
    if (text.em > client.bottom) return report("the edit box's characters' height", text.em, client.bottom);
  } else if (window_class == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) {
    if (text.extent.cx > client.right) return report("the group box's caption", text.extent.cx, client.right);
  } else if (window_class == L"Button") {
    // The system's own measure of a button, check box or radio button:
    // its text, and the box or the edges it draws beside it.
    SIZE ideal{};
    SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    if (ideal.cx > client.right) return report("the button's width", ideal.cx, client.right);
    const LONG needed = (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON ? ideal.cy : text.extent.cy;
    if (needed > client.bottom) return report("the button's height", needed, client.bottom);
  }
  return {};
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> all;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

// One window of a program, made as the program makes it.
struct Shown {
  std::shared_ptr<const void> needs;  // what the form uses while it lives
  std::unique_ptr<TForm> form;
  HWND window = nullptr;  // what is measured: the form's client area, or the panel
};

struct Case {
  const char* what;
  SIZE designed;  // the client size in designed pixels
  std::function<Shown(const std::filesystem::path& folder)> make;
};

const std::vector<Case>& Windows() {
  static const std::vector<Case> cases = {
      {"ringcfg's dialog", {560, 463},
       [](const std::filesystem::path& folder) {
         // With a phrase and a folder stored, so the edit boxes hold text too.
         testing_support::WriteBytes(folder / "ringdex.ini",
                                     testing_support::Sjis("[SYSTEM]\r\nDETECT=InComing Call from\r\n"
                                                           "[DIC]\r\nDIR=\\\\server\\共有\\電話帳\r\n"));
         auto form = std::make_unique<TForm1>(folder / "ringdex.ini");
         HWND window = form->GetImpl()->hwnd;
         return Shown{nullptr, std::move(form), window};
       }},
      {"the About box", {298, 257},
       [](const std::filesystem::path&) {
         auto form = std::make_unique<TAboutBox>(nullptr, "1.97");
         HWND window = form->GetImpl()->hwnd;
         return Shown{nullptr, std::move(form), window};
       }},
      {"the journal window's bar", {640, 58},
       [](const std::filesystem::path& folder) {
         auto journal = std::make_shared<const calllog::JournalWriter>(folder);
         auto form = std::make_unique<TJournalForm>(*journal);
         form->SetClientSize(640, 420);
         form->Show();
         HWND bar = form->Panel1->GetImpl()->hwnd;
         return Shown{journal, std::move(form), bar};
       }},
      {"the reception monitor", {640, 430},
       [](const std::filesystem::path&) {
         // Datagrams but no call: the longest hint, and every label filled.
         static calllog::ReceptionMonitor monitor = [] {
           calllog::ReceptionMonitor seen(0);
           seen.SetListening(514, "");
           const std::tm at{};
           seen.Record(calllog::Reception::kNoPhrase, "PP[01] Rejected at IN(1012) filter", "192.168.100.200", at);
           seen.Record(calllog::Reception::kRefused, "x", "203.0.113.250", at);
           return seen;
         }();
         auto form = std::make_unique<TReceptionMonitorForm>(nullptr, monitor, "Detect call at bri1 from",
                                                             std::nullopt);
         form->UpdateFromMonitor();
         HWND window = form->GetImpl()->hwnd;
         return Shown{nullptr, std::move(form), window};
       }},
      {"the search panel", {241, 57},
       [](const std::filesystem::path&) {
         auto form = std::make_unique<TForm>(TBorderStyle::SizeableNoIcons);
         form->SetBounds(0, 0, 418, 180);
         auto* panel = new TSearchPanel(form.get());
         panel->Show();
         return Shown{nullptr, std::move(form), panel->GetImpl()->hwnd};
       }},
  };
  return cases;
}

}  // namespace

TEST(FormLayoutAtTheScreensDpi, EachWindowIsItsDesignedSizeTimesTheDpi) {
  ASSERT_TRUE(testing_support::ScreenHasTheDpiAskedFor());
  const UINT dpi = ScreenDpi();
  for (const Case& c : Windows()) {
    const testing_support::TempDir folder;
    const Shown shown = c.make(folder.path());
    RECT client{};
    GetClientRect(shown.window, &client);
    EXPECT_EQ(client.right, Scaled(c.designed.cx, dpi)) << c.what;
    EXPECT_EQ(client.bottom, Scaled(c.designed.cy, dpi)) << c.what;
  }
}

TEST(FormLayoutAtTheScreensDpi, NoTextIsClipped) {
  for (const Case& c : Windows()) {
    const testing_support::TempDir folder;
    const Shown shown = c.make(folder.path());
    int texts = 0;
    for (HWND control : Descendants(shown.window)) {
      if (GetWindowTextLengthW(control) > 0) ++texts;
      const std::string clipped = Clipped(control);
      EXPECT_TRUE(clipped.empty()) << c.what << ": \"" << win32::Utf8FromWide(TextOf(control).text) << "\": " << clipped;
    }
    EXPECT_GT(texts, 2) << c.what << ": its texts were not found";
  }
}
