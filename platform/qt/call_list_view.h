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
//
// Inside a batch of the list's changes (LineList::BeginUpdate) the control
// notes each change and its scrolls and makes them when the batch ends: the
// text document lays itself out anew after each edit (some 100 µs for the
// trim of a call), and the datagram handler hands its call to the history
// writer first.

#include "platform/line_list.h"

#include <QPlainTextEdit>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

  // The list line shown at `point` of the viewport: none below the last
  // shown line (or with none shown).
  std::optional<std::size_t> LineAt(QPoint point) const;
  // A pop-up menu asked for, with the list line it is for and the point of
  // the screen where it opens; true when it was taken (else Qt's own menu
  // of the text control opens).
  std::function<bool(std::optional<std::size_t> line, QPoint global)> OnContextMenu;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A change of the list as it was reported, with what the control needs of the
  // list's state at that moment.
  struct Change {
    enum class Kind { kInsert, kDelete, kScrollToTop } kind;
    std::size_t index = 0;
    std::string line;       // the inserted line
    std::size_t count = 0;  // the list's lines right after the change
  };

  void LineInserted(std::size_t index) override;
  void LineDeleted(std::size_t index) override;
  void LinesReset() override;
  void UpdateStarted() override;
  void UpdateEnded() override;
  void OnScrolled(int value);
  // The menu for the caret's line, as the menu key or Shift+F10 asks for it.
  bool KeyboardContextMenu();

  // Makes the change now, or notes it until the batch ends.
  void Take(Change change);
  void Make(const Change& change);
  void Insert(std::size_t index, const std::string& line, std::size_t count);
  void Delete(std::size_t index);
  // Nothing left to see while the list still has lines: the next ones.
  void ShowMoreIfEmpty();

  LineList& lines_;
  std::size_t shown_ = 0;
  bool batching_ = false;
  std::vector<Change> noted_;
};
