#pragma once

// A read-only multi-line text control that shows a LineList. The list keeps
// the bytes; the control only shows them, newest line on top.

#include "platform/line_list.h"

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit, private LineListObserver {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);
  ~TMemo() override;

  LineList& Lines() { return lines_; }
  const LineList& Lines() const { return lines_; }

  // Brings the top of the list into view (the scroll after a trim).
  void ScrollToTop();

 private:
  void LineInserted(std::size_t index) override;
  void LineDeleted(std::size_t index) override;
  void LinesReset() override;

  LineList lines_;
};
