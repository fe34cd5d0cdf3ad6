#pragma once

// A read-only multi-line text control that shows a LineList (the call list).
// The list keeps the bytes; the control only shows them, newest line on top,
// wrapping long lines at its width, with a vertical scroll bar.
//
// The control may hold only the list's first lines (a history of 100,000
// lines would otherwise cost megabytes and seconds before the window shows);
// every change the program makes happens near the top (inserts at 0, the trim
// at 100), inside the shown part, and the rest is shown when scrolled to.
//
// A line longer than kMaxShownChars characters shows its start only, with an
// ellipsis: a history file without line breaks is one line of megabytes,
// which the toolkits lay out in time quadratic in its length (minutes before
// the window shows). The list keeps the whole line, and so does the file.

#include "platform/forms/control.h"
#include "platform/forms/types.h"
#include "platform/line_list.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* parent);
  ~TMemo() override;

  LineList& Lines() { return lines_; }
  const LineList& Lines() const { return lines_; }

  void SetReadOnly(bool read_only);
  // Brings the top of the list into view (the scroll after a trim).
  void ScrollToTop();

  // Far more than any call or marker line, a few lines of the window.
  static constexpr std::size_t kMaxShownChars = 4000;
  // What the control shows of a line (CP932): the line itself, or its first
  // kMaxShownChars characters (never half of a two-byte one) and "…".
  static std::string ShownLine(std::string_view line);

  // A pop-up menu asked for on the list: a right click, the menu key or
  // Shift+F10. `line`: the index in Lines() of the list line under the mouse
  // pointer (for a key, the line of the caret), also of a long line that the
  // control shows wrapped over several rows; none below the last line.
  // `screen_point`: where the menu opens. Without a handler the toolkit
  // shows its own menu of the text control.
  std::function<void(std::optional<std::size_t> line, TPoint screen_point)> OnContextMenu;

  // What the toolkit reports (memo_qt.cpp, memo_win32.cpp): OnContextMenu,
  // through the standard error report; false when there is no handler.
  bool ContextMenuRequested(std::optional<std::size_t> line, TPoint screen_point);

 private:
  LineList lines_;
};
