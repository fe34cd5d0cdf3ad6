// The list view on Windows: the system's ListView (WC_LISTVIEW) in report
// view, virtual (LVS_OWNERDATA): it keeps the number of rows and the
// selection and asks for each cell it paints (LVN_GETDISPINFOW), which the
// form routes here and the TListView answers from its cache, converted to
// UTF-16 at this edge. Column widths are designed pixels scaled to the
// control's dpi; the rows' height follows the font.

#include "platform/forms/list_view.h"

#include "platform/win32/dpi.h"
#include "platform/win32/win32_impl.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::optional<std::size_t> RowOf(LRESULT index) {
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

struct ListViewImpl : TControl::Impl {
  explicit ListViewImpl(TListView* list) : Impl(list, Kind::ListView), list(*list) {}
  ~ListViewImpl() override;

  TListView& list;
  UINT columns_dpi = USER_DEFAULT_SCREEN_DPI;  // the dpi the columns' widths now have

  std::optional<std::size_t> ShownSelection() const {
    return RowOf(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }

  // The row at a height of the client area, whatever the column (as the
  // rows are selected whole); none over the header or below the last row.
  std::optional<std::size_t> RowAt(int y) const {
    const LRESULT count = SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    const LRESULT top = SendMessageW(hwnd, LVM_GETTOPINDEX, 0, 0);
    if (count <= 0 || top < 0 || top >= count) return std::nullopt;
    RECT first{};
    first.left = LVIR_BOUNDS;
    if (!SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first))) {
      return std::nullopt;
    }
    const int height = first.bottom - first.top;
    if (height <= 0 || y < first.top) return std::nullopt;
    const LRESULT row = top + (y - first.top) / height;
    return row < count ? RowOf(row) : std::nullopt;
  }

  int RowHeight() const {
    RECT first{};
    first.left = LVIR_BOUNDS;
    if (!SendMessageW(hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first))) return 0;
    return first.bottom - first.top;
  }

  // A click on another row first takes the selection from the old row,
  // then gives it to the new one: a row losing it counts once the change
  // is over, when no other row took it meanwhile.
  void SelectionChanged(bool selected) {
    if (selected) {
      list.SelectionChangedByUser(ShownSelection());
    } else {
      PostMessageW(hwnd, win32::kSelectionSettled, 0, 0);
    }
  }

  bool Notified(NMHDR& header, LRESULT& result) override {
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 && item.iItem >= 0 && item.iSubItem >= 0) {
          const std::wstring text = win32::Wide(
              list.CellText(static_cast<std::size_t>(item.iItem), static_cast<std::size_t>(item.iSubItem)));
          lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
        }
        result = 0;
        return true;
      }
      case LVN_ODFINDITEMW:
        // Typing finds no row: the search would read the owner's rows one by one.
        result = -1;
        return true;
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
          SelectionChanged(change.uNewState & LVIS_SELECTED);
        }
        result = 0;
        return true;
      }
      case LVN_ODSTATECHANGED: {
        const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
        SelectionChanged(change.uNewState & LVIS_SELECTED);
        result = 0;
        return true;
      }
      case NM_RCLICK: {
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        POINT at = click.ptAction;
        ClientToScreen(hwnd, &at);
        list.RightClicked(RowAt(click.ptAction.y), {at.x, at.y});
        // Handled: the control sends no WM_CONTEXTMENU after it.
        result = TRUE;
        return true;
      }
      case NM_DBLCLK:
        // The first click selected the row.
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0) list.ActivateRequested();
        result = 0;
        return true;
      default:
        return false;
    }
  }

  void Restyle() override {
    Impl::Restyle();
    // Moved to a monitor of another dpi: the columns keep their designed
    // widths, also those the user dragged.
    if (dpi == columns_dpi) return;
    const int columns = static_cast<int>(list.ColumnCount());
    for (int column = 0; column < columns; ++column) {
      const int width = static_cast<int>(SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, column, 0));
      SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, column,
                   MAKELPARAM(win32::ToScreen(win32::ToDesigned(width, columns_dpi), dpi), 0));
    }
    columns_dpi = dpi;
  }
};

// The keys the control leaves to the dialog navigation or passes by, and the
// keyboard's request for a context menu.
LRESULT CALLBACK ListViewSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* impl = reinterpret_cast<ListViewImpl*>(data);
  switch (msg) {
    case win32::kSelectionSettled:
      impl->list.SelectionChangedByUser(impl->ShownSelection());
      return 0;
    case WM_GETDLGCODE:
      // Enter is the row's, not the form's default button's.
      if (lparam) {
        const auto* key = reinterpret_cast<const MSG*>(lparam);
        if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
      }
      break;
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) {
        impl->list.ActivateRequested();
        return 0;
      }
      if (wparam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        impl->list.CopyPressed();
        return 0;
      }
      break;
    case WM_CHAR:
      // Their characters (CR, Ctrl+C's ETX) search for nothing.
      if (wparam == L'\r' || wparam == 0x03) return 0;
      break;
    case WM_CONTEXTMENU:
      // -1: from the keyboard (the menu key, Shift+F10). A place: a right
      // click the control did not report as NM_RCLICK; the header's goes by.
      if (lparam == -1) {
        impl->list.ContextKeyPressed();
        return 0;
      }
      if (reinterpret_cast<HWND>(wparam) == hwnd) {
        POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        const TPoint screen{at.x, at.y};
        ScreenToClient(hwnd, &at);
        impl->list.RightClicked(impl->RowAt(at.y), screen);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

ListViewImpl::~ListViewImpl() {
  if (hwnd) RemoveWindowSubclass(hwnd, ListViewSubclass, 1);
}

ListViewImpl& ImplOf(const TListView& list) { return static_cast<ListViewImpl&>(*list.GetImpl()); }

}  // namespace

TListView::TListView(TWinControl* parent) : TControl(parent, parent) {
  auto impl = std::make_unique<ListViewImpl>(this);
  HWND hwnd = win32::MakeChild(*impl, parent, WC_LISTVIEWW, L"",
                               WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                   LVS_NOSORTHEADER,
                               WS_EX_CLIENTEDGE);
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  impl->columns_dpi = impl->dpi;
  SetWindowSubclass(hwnd, ListViewSubclass, 1, reinterpret_cast<DWORD_PTR>(impl.get()));
  impl_ = std::move(impl);
}

void TListView::ShowColumnAdded(std::size_t column) {
  const ListViewImpl& impl = ImplOf(*this);
  std::wstring caption = win32::Wide(columns_[column].caption);
  LVCOLUMNW shown{};
  shown.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  shown.fmt = LVCFMT_LEFT;
  shown.cx = win32::ToScreen(columns_[column].width, impl.columns_dpi);
  shown.pszText = caption.data();
  shown.iSubItem = static_cast<int>(column);
  SendMessageW(impl.hwnd, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&shown));
}

int TListView::ShownColumnWidth(std::size_t column) const {
  const ListViewImpl& impl = ImplOf(*this);
  return win32::ToDesigned(static_cast<int>(SendMessageW(impl.hwnd, LVM_GETCOLUMNWIDTH, column, 0)),
                           impl.columns_dpi);
}

void TListView::ShowRowCount(std::size_t count) {
  // The rows above the change are as they were: only those in view that changed are painted.
  SendMessageW(ImplOf(*this).hwnd, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void TListView::ShowRowsReset() {
  HWND hwnd = ImplOf(*this).hwnd;
  SendMessageW(hwnd, LVM_SETITEMCOUNT, row_count_, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void TListView::ShowRowsInsertedAtTop(std::size_t) {
  HWND hwnd = ImplOf(*this).hwnd;
  SendMessageW(hwnd, LVM_SETITEMCOUNT, row_count_, LVSICF_NOSCROLL);
  // Every row in view is another one now.
  InvalidateRect(hwnd, nullptr, TRUE);
}

void TListView::ShowSelection(std::optional<std::size_t> row, bool into_view) {
  const ListViewImpl& impl = ImplOf(*this);
  if (impl.ShownSelection() != row) {
    // The control keeps the selection by index: the old one goes first.
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(impl.hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (row) {
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(impl.hwnd, LVM_SETITEMSTATE, *row, reinterpret_cast<LPARAM>(&state));
      SendMessageW(impl.hwnd, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(*row));
    }
  }
  if (row && into_view) SendMessageW(impl.hwnd, LVM_ENSUREVISIBLE, *row, FALSE);
}

std::size_t TListView::ShownTopRow() const {
  return RowOf(SendMessageW(ImplOf(*this).hwnd, LVM_GETTOPINDEX, 0, 0)).value_or(0);
}

void TListView::ShowTopRow(std::size_t row) {
  const ListViewImpl& impl = ImplOf(*this);
  const int height = impl.RowHeight();
  if (height <= 0) return;  // no rows
  const auto rows = static_cast<long long>(row) - static_cast<long long>(ShownTopRow());
  SendMessageW(impl.hwnd, LVM_SCROLL, 0, static_cast<LPARAM>(rows * height));
}

TPoint TListView::RowScreenPoint(std::size_t row) {
  const ListViewImpl& impl = ImplOf(*this);
  SendMessageW(impl.hwnd, LVM_ENSUREVISIBLE, row, FALSE);
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(impl.hwnd, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
  POINT corner{std::max<LONG>(bounds.left, 0), bounds.bottom};
  ClientToScreen(impl.hwnd, &corner);
  return {corner.x, corner.y};
}
