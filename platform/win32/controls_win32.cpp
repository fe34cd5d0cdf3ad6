// The standard controls on Windows: the system's BUTTON, EDIT and STATIC
// classes, and our container class for panels and group boxes (the system's
// group box does not pass its controls' notifications on).

#include "platform/forms/controls.h"

#include "platform/cp932.h"
#include "platform/forms/error_report.h"
#include "platform/win32/win32_impl.h"

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using Kind = TControl::Impl::Kind;

struct PanelImpl : TControl::Impl {
  using Impl::Impl;
  TBevelCut outer = TBevelCut::Raised;
  TBevelCut inner = TBevelCut::None;
};

struct GroupBoxImpl : TControl::Impl {
  using Impl::Impl;
  HWND frame = nullptr;  // the system's group box, drawn under the controls

  void Restyle() override {
    Impl::Restyle();
    SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // A new window comes below its siblings, and so below the frame, which
  // would paint over it: the frame goes below it again.
  void ChildAdded(HWND) override {
    SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
};

struct LabelImpl;
// Sizes an auto-sized label to its text, or narrows a fitted one's font.
void AdjustLabel(LabelImpl& impl);

struct LabelImpl : TControl::Impl {
  using Impl::Impl;
  bool auto_size = false;
  bool fit = false;

  void Restyle() override {
    Impl::Restyle();
    AdjustLabel(*this);
  }
};

struct EditImpl : TControl::Impl {
  using Impl::Impl;
  std::wstring accepted;      // the last text within the limits
  // Which CP932 texts may stand; none: any text.
  std::function<bool(std::string_view)> accepts;
  bool swallow = false;
  bool restoring = false;
};

// The text's extent in the control's font.
SIZE TextExtent(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

void AdjustLabel(LabelImpl& impl) {
  const std::wstring text = win32::WindowTextOf(impl.hwnd);
  // Measured in the font in force, not in one narrowed for an earlier text.
  if (impl.fit) impl.ApplyFont(win32::FontFor(impl.FontDescription(), impl.dpi));
  if (impl.auto_size) {
    const SIZE size = TextExtent(impl.hwnd, impl.font, text);
    SetWindowPos(impl.hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (!impl.fit || text.empty()) return;
  RECT rect{};
  GetClientRect(impl.hwnd, &rect);
  const SIZE size = TextExtent(impl.hwnd, impl.font, text);
  if (size.cy > rect.bottom) {
    // A face taller than the one the form was laid out for (a substitute
    // for a font the system lacks) would lose the text's lower edge.
    rect.bottom = size.cy;
    SetWindowPos(impl.hwnd, nullptr, 0, 0, rect.right, rect.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (size.cx <= rect.right) return;
  // The same face, its characters narrowed until the text fits.
  TEXTMETRICW metrics{};
  HDC dc = GetDC(impl.hwnd);
  HGDIOBJ old = SelectObject(dc, impl.font);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(impl.hwnd, dc);
  const HFONT base = impl.font;
  LONG width = std::max<LONG>(1, metrics.tmAveCharWidth * rect.right / size.cx);
  // The characters do not narrow in exact proportion to the average width
  // asked for (less so the fewer pixels they have): narrower still until
  // the text fits.
  for (int tries = 0; tries < 16 && width > 1; ++tries) {
    const LONG drawn = TextExtent(impl.hwnd, win32::NarrowedFont(base, width), text).cx;
    if (drawn <= rect.right) break;
    width = std::max<LONG>(1, std::min<LONG>(width - 1, width * rect.right / drawn));
  }
  impl.ApplyFont(win32::NarrowedFont(base, width));
}

LRESULT CALLBACK EditSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                              DWORD_PTR data) {
  auto* impl = reinterpret_cast<EditImpl*>(data);
  if (impl->swallow) {
    if (msg == WM_GETDLGCODE && lparam) {
      const auto* key = reinterpret_cast<const MSG*>(lparam);
      if (key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE)) {
        return DLGC_WANTMESSAGE;
      }
    }
    if ((msg == WM_KEYDOWN || msg == WM_CHAR) &&
        (wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == '\r' || wparam == 0x1B)) {
      return 0;
    }
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// The system's group box draws its frame and caption only, counting on its
// parent to have painted under it; but the box's container clips its
// children out, so the inside would stay unpainted (black under Wine). The
// frame paints the form's face colour first, then itself over it.
LRESULT CALLBACK GroupFrameSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT && wparam == 0) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    RECT rect{};
    GetClientRect(hwnd, &rect);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    DefSubclassProc(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// A typed text over the byte limit, or with a character CP932 lacks, is
// taken back to the last one within the limits.
void CheckTyped(EditImpl& impl) {
  if (impl.restoring) return;
  const std::wstring text = win32::WindowTextOf(impl.hwnd);
  if (impl.accepts) {
    const std::optional<std::string> bytes = cp932::FromUtf8(win32::Utf8FromWide(text));
    if (!bytes || !impl.accepts(*bytes)) {
      DWORD start = 0;
      SendMessageW(impl.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      impl.restoring = true;
      SetWindowTextW(impl.hwnd, impl.accepted.c_str());
      impl.restoring = false;
      const auto caret = static_cast<WPARAM>(std::min<std::size_t>(start, impl.accepted.size()));
      SendMessageW(impl.hwnd, EM_SETSEL, caret, static_cast<LPARAM>(caret));
      MessageBeep(MB_OK);
      return;
    }
  }
  impl.accepted = text;
}

}  // namespace

// ---- Panel and group box ----

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, parent) {
  auto impl = std::make_unique<PanelImpl>(this, Kind::Panel);
  win32::MakeChild(*impl, parent, win32::kContainerClass, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  impl_ = std::move(impl);
}

TPanel::~TPanel() = default;

void TPanel::SetBevel(TBevelCut outer, TBevelCut inner) {
  auto& impl = static_cast<PanelImpl&>(*impl_);
  impl.outer = outer;
  impl.inner = inner;
  InvalidateRect(impl.hwnd, nullptr, TRUE);
}

namespace win32 {

// Panels draw their bevels here: the outer edge, then the inner one inside it.
bool PaintPanel(HWND hwnd) {
  auto* impl = dynamic_cast<PanelImpl*>(TControl::Impl::Of(hwnd));
  if (!impl) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT rect{};
  GetClientRect(hwnd, &rect);
  for (TBevelCut cut : {impl->outer, impl->inner}) {
    if (cut != TBevelCut::None) {
      DrawEdge(dc, &rect, cut == TBevelCut::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    InflateRect(&rect, -1, -1);
  }
  EndPaint(hwnd, &paint);
  return true;
}

// A group box's frame follows the box's size.
void SizeGroupFrame(HWND hwnd) {
  if (auto* impl = dynamic_cast<GroupBoxImpl*>(TControl::Impl::Of(hwnd))) {
    RECT rect{};
    GetClientRect(hwnd, &rect);
    SetWindowPos(impl->frame, HWND_BOTTOM, 0, 0, rect.right, rect.bottom, SWP_NOACTIVATE);
  }
}

}  // namespace win32

TGroupBox::TGroupBox(TWinControl* parent, std::string_view caption) : TWinControl(parent, parent) {
  auto impl = std::make_unique<GroupBoxImpl>(this, Kind::GroupBox);
  HWND hwnd = win32::MakeChild(*impl, parent, win32::kContainerClass, L"", WS_CLIPCHILDREN,
                               WS_EX_CONTROLPARENT);
  impl->frame = CreateWindowExW(0, WC_BUTTONW, win32::Wide(caption).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0, 0, 0, hwnd,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowSubclass(impl->frame, GroupFrameSubclass, 1, 0);
  SendMessageW(impl->frame, WM_SETFONT, reinterpret_cast<WPARAM>(impl->font), TRUE);
  impl_ = std::move(impl);
}

TGroupBox::~TGroupBox() = default;

std::string TGroupBox::Caption() const {
  return win32::Cp932Lossy(win32::WindowTextOf(static_cast<const GroupBoxImpl&>(*impl_).frame));
}

// ---- Label ----

TLabel::TLabel(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto impl = std::make_unique<LabelImpl>(this, Kind::Label);
  win32::MakeChild(*impl, parent, WC_STATICW, win32::Wide(caption), SS_LEFT | SS_NOPREFIX);
  impl_ = std::move(impl);
}

TLabel::~TLabel() = default;

void TLabel::SetCaption(std::string_view caption) {
  SetWindowTextW(impl_->hwnd, win32::Wide(caption).c_str());
  AdjustLabel(static_cast<LabelImpl&>(*impl_));
}

std::string TLabel::Caption() const { return win32::Cp932Lossy(win32::WindowTextOf(impl_->hwnd)); }

void TLabel::SetAutoSize(bool auto_size) {
  static_cast<LabelImpl&>(*impl_).auto_size = auto_size;
  AdjustLabel(static_cast<LabelImpl&>(*impl_));
}

void TLabel::SetFitToWidth(bool fit) {
  static_cast<LabelImpl&>(*impl_).fit = fit;
  AdjustLabel(static_cast<LabelImpl&>(*impl_));
}

// ---- Edit ----

TEdit::TEdit(TWinControl* parent) : TControl(parent, parent) {
  auto impl = std::make_unique<EditImpl>(this, Kind::Edit);
  win32::MakeChild(*impl, parent, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  EditImpl* edit = impl.get();
  impl->on_command = [this, edit](int code) {
    // SetText's own change, or the box taking back a change it refused.
    if (code != EN_CHANGE || edit->restoring) return;
    const std::wstring before = edit->accepted;
    CheckTyped(*edit);
    if (edit->accepted != before && OnChange) error_report::Guard(OnChange);
  };
  SetWindowSubclass(impl->hwnd, EditSubclass, 1, reinterpret_cast<DWORD_PTR>(edit));
  impl_ = std::move(impl);
}

TEdit::~TEdit() { RemoveWindowSubclass(impl_->hwnd, EditSubclass, 1); }

void TEdit::ShowText(std::string_view utf8) {
  auto& impl = static_cast<EditImpl&>(*impl_);
  const std::wstring wide = win32::WideFromUtf8(utf8);
  // Set by the program, within the limits whatever it holds.
  impl.restoring = true;
  SetWindowTextW(impl.hwnd, wide.c_str());
  impl.restoring = false;
  impl.accepted = wide;
}

std::string TEdit::ShownText() const { return win32::Utf8FromWide(win32::WindowTextOf(impl_->hwnd)); }

void TEdit::SetMaxBytes(std::size_t max_bytes) {
  auto& impl = static_cast<EditImpl&>(*impl_);
  impl.accepts = max_bytes == 0 ? std::function<bool(std::string_view)>()
                                : [max_bytes](std::string_view bytes) { return bytes.size() <= max_bytes; };
  // Never more characters than bytes; the bytes are checked on each change.
  SendMessageW(impl.hwnd, EM_SETLIMITTEXT, max_bytes, 0);
}

void TEdit::SetAcceptance(std::function<bool(std::string_view cp932)> accepts) {
  auto& impl = static_cast<EditImpl&>(*impl_);
  impl.accepts = std::move(accepts);
  SendMessageW(impl.hwnd, EM_SETLIMITTEXT, 0, 0);  // the system's own limit
}

void TEdit::SetReadOnly(bool read_only) {
  SendMessageW(impl_->hwnd, EM_SETREADONLY, read_only ? TRUE : FALSE, 0);
}

void TEdit::SetSwallowEnterAndEscape(bool swallow) { static_cast<EditImpl&>(*impl_).swallow = swallow; }

// ---- Buttons ----

TButton::TButton(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto impl = std::make_unique<Impl>(this, Kind::Button);
  win32::MakeChild(*impl, parent, WC_BUTTONW, win32::Wide(caption), WS_TABSTOP | BS_PUSHBUTTON);
  impl->on_command = [this](int code) {
    if (code == BN_CLICKED) Click();
  };
  impl_ = std::move(impl);
}

TButton::~TButton() = default;

void TButton::SetCaption(std::string_view caption) {
  SetWindowTextW(impl_->hwnd, win32::Wide(caption).c_str());
}

std::string TButton::Caption() const { return win32::Cp932Lossy(win32::WindowTextOf(impl_->hwnd)); }

TRadioButton::TRadioButton(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto impl = std::make_unique<Impl>(this, Kind::RadioButton);
  // Not the system's automatic radio button: the choice is one per parent,
  // also when the program sets it.
  win32::MakeChild(*impl, parent, WC_BUTTONW, win32::Wide(caption), WS_TABSTOP | BS_RADIOBUTTON);
  impl->on_command = [this](int code) {
    if (code == BN_CLICKED) Click();
  };
  impl_ = std::move(impl);
}

TRadioButton::~TRadioButton() = default;

std::string TRadioButton::Caption() const { return win32::Cp932Lossy(win32::WindowTextOf(impl_->hwnd)); }

void TRadioButton::SetChecked(bool checked) {
  if (checked) {
    HWND parent = GetParent(impl_->hwnd);
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      Impl* other = Impl::Of(sibling);
      if (other && other->kind == Kind::RadioButton && sibling != impl_->hwnd) {
        SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
  }
  SendMessageW(impl_->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TRadioButton::Checked() const {
  return SendMessageW(impl_->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TCheckBox::TCheckBox(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto impl = std::make_unique<Impl>(this, Kind::CheckBox);
  win32::MakeChild(*impl, parent, WC_BUTTONW, win32::Wide(caption), WS_TABSTOP | BS_AUTOCHECKBOX);
  impl_ = std::move(impl);
}

TCheckBox::~TCheckBox() = default;

std::string TCheckBox::Caption() const { return win32::Cp932Lossy(win32::WindowTextOf(impl_->hwnd)); }

void TCheckBox::SetChecked(bool checked) {
  SendMessageW(impl_->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::Checked() const { return SendMessageW(impl_->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
