#pragma once

// The Qt widget of the call list (TMemo): a read-only multi-line text
// control that shows a LineList. The list keeps the bytes; the control only
// shows them, newest line on top.
//
// The control holds the list's first lines only, kChunk at the start and
// kChunk more each time the user scrolls to the bottom: a history of 100,000
// lines would otherwise cost the text document some 500 bytes and 3 µs a line
// before the window could show. Every change the program makes happens near
// the top (inserts at 0, the trim at 100), inside the shown part.

#include "platform/line_list.h"

#include <QPlainTextEdit>

class CallListView : public QPlainTextEdit, private LineListObserver {
 public:
  // Shows `lines`, which must outlive the control.
  explicit CallListView(LineList& lines, QWidget* parent = nullptr);
  ~CallListView() override;

  LineList& Lines() { return lines_; }
  const LineList& Lines() const { return lines_; }

  // Brings the top of the list into view (the scroll after a trim).
  void ScrollToTop();

  static constexpr std::size_t kChunk = 1000;
  // How many of the list's lines the control holds: its first ones.
  std::size_t ShownCount() const { return shown_; }
  // Takes the next kChunk lines of the list into the control.
  void ShowMore();

 private:
  void LineInserted(std::size_t index) override;
  void LineDeleted(std::size_t index) override;
  void LinesReset() override;
  void OnScrolled(int value);

  LineList& lines_;
  std::size_t shown_ = 0;
};
