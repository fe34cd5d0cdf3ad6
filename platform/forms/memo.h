#pragma once

// A read-only multi-line text control that shows a LineList (the call list).
// The list keeps the bytes; the control only shows them, newest line on top,
// wrapping long lines at its width, with a vertical scroll bar.
//
// The control may hold only the list's first lines (a history of 100,000
// lines would otherwise cost megabytes and seconds before the window shows);
// every change the program makes happens near the top (inserts at 0, the trim
// at 100), inside the shown part, and the rest is shown when scrolled to.

#include "platform/forms/control.h"
#include "platform/line_list.h"

class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* parent);
  ~TMemo() override;

  LineList& Lines() { return lines_; }
  const LineList& Lines() const { return lines_; }

  void SetReadOnly(bool read_only);
  // Brings the top of the list into view (the scroll after a trim).
  void ScrollToTop();

 private:
  LineList lines_;
};
