#include "platform/qt/call_list_view.h"

#include "platform/forms/memo.h"
#include "platform/qt/qt_text.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

// One list line is one text block: a CR or LF inside a line must not split it,
// or the blocks would no longer match the list's indexes. A very long line
// shows its start only (TMemo::ShownLine).
QString BlockText(const std::string& line) {
  QString text = ToQString(TMemo::ShownLine(line));
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u' ';
  }
  return text;
}

}  // namespace

CallListView::CallListView(LineList& lines, QWidget* parent) : QPlainTextEdit(parent), lines_(lines) {
  setReadOnly(true);
  setUndoRedoEnabled(false);  // the list may be long; nothing here is undone
  setFocusPolicy(Qt::ClickFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Japanese text has no spaces between words: wrap anywhere when needed.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  lines_.SetObserver(this);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CallListView::OnScrolled);
  ShowMore();
}

CallListView::~CallListView() { lines_.SetObserver(nullptr); }

void CallListView::ScrollToTop() { Take({Change::Kind::kScrollToTop, 0, {}, 0}); }

void CallListView::OnScrolled(int value) {
  if (batching_) return;  // shown_ is behind the list until the batch ends
  if (value >= verticalScrollBar()->maximum() && shown_ < lines_.Count()) ShowMore();
}

void CallListView::ShowMore() {
  const std::size_t end = std::min(lines_.Count(), shown_ + kChunk);
  if (end == shown_) return;
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(end - shown_));
  for (std::size_t i = shown_; i < end; ++i) texts.push_back(BlockText(lines_[i]));
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::End);
  // Each '\n' starts a new block; the first of an empty control fills its one block.
  cursor.insertText((shown_ == 0 ? QString() : QStringLiteral("\n")) + texts.join(u'\n'));
  cursor.endEditBlock();
  shown_ = end;
}

std::optional<std::size_t> CallListView::LineAt(QPoint point) const {
  if (shown_ == 0) return std::nullopt;
  const QTextBlock block = cursorForPosition(point).block();
  if (!block.isValid()) return std::nullopt;
  // The point lies on the block's rows, not below the last one.
  const QRectF rows = blockBoundingGeometry(block).translated(contentOffset());
  if (point.y() >= rows.bottom()) return std::nullopt;
  const auto index = static_cast<std::size_t>(block.blockNumber());
  if (index >= shown_) return std::nullopt;
  return index;
}

void CallListView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    if (KeyboardContextMenu()) event->accept();
    else QPlainTextEdit::contextMenuEvent(event);
    return;
  }
  if (OnContextMenu && OnContextMenu(LineAt(event->pos()), event->globalPos())) {
    event->accept();
    return;
  }
  QPlainTextEdit::contextMenuEvent(event);
}

void CallListView::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 asks for the pop-up menu as the menu key does, whose press the
  // platform turns into a context menu event itself.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && KeyboardContextMenu()) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool CallListView::KeyboardContextMenu() {
  if (!OnContextMenu) return false;
  const QTextCursor caret = textCursor();
  std::optional<std::size_t> line;
  if (shown_ > 0 && caret.blockNumber() >= 0 && static_cast<std::size_t>(caret.blockNumber()) < shown_) {
    line = static_cast<std::size_t>(caret.blockNumber());
  }
  // At the caret where it is in view, else at the list's top left corner.
  QPoint at = cursorRect(caret).bottomLeft();
  if (!viewport()->rect().contains(at)) at = QPoint(0, 0);
  return OnContextMenu(line, viewport()->mapToGlobal(at));
}

void CallListView::LineInserted(std::size_t index) {
  Take({Change::Kind::kInsert, index, lines_[index], lines_.Count()});
}

void CallListView::LineDeleted(std::size_t index) { Take({Change::Kind::kDelete, index, {}, lines_.Count()}); }

void CallListView::LinesReset() {
  // The list's lines as they are now replace everything noted before.
  noted_.clear();
  shown_ = 0;
  clear();
  ShowMore();
}

void CallListView::UpdateStarted() { batching_ = true; }

void CallListView::UpdateEnded() {
  batching_ = false;
  if (noted_.empty()) return;  // a datagram that changed nothing here
  std::vector<Change> noted;
  noted.swap(noted_);
  // One edit of the document: it lays itself out once, and a trim and a new
  // line, which leave the number of lines as it was, leave the scroll bar alone.
  QTextCursor edit(document());
  edit.beginEditBlock();
  for (const Change& change : noted) Make(change);
  edit.endEditBlock();
  ShowMoreIfEmpty();
}

void CallListView::Take(Change change) {
  if (batching_) {
    noted_.push_back(std::move(change));
    return;
  }
  Make(change);
  ShowMoreIfEmpty();
}

void CallListView::Make(const Change& change) {
  switch (change.kind) {
    case Change::Kind::kInsert: Insert(change.index, change.line, change.count); break;
    case Change::Kind::kDelete: Delete(change.index); break;
    case Change::Kind::kScrollToTop: verticalScrollBar()->setValue(verticalScrollBar()->minimum()); break;
  }
}

// The document always has one block more than zero: with nothing shown it has
// one empty block, with n lines shown exactly n blocks, which are the list's
// first n lines.
void CallListView::Insert(std::size_t index, const std::string& line, std::size_t count) {
  // A line past the shown part stays in the list only, unless the control
  // showed the whole list: then the new last line is shown too.
  if (index > shown_ || (index == shown_ && shown_ + 1 < count)) return;
  const int blocks = static_cast<int>(shown_ + 1);
  const int at = static_cast<int>(index);
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  if (blocks == 1) {
    cursor.insertText(BlockText(line));
  } else if (at < blocks - 1) {
    cursor.setPosition(document()->findBlockByNumber(at).position());
    cursor.insertText(BlockText(line));
    cursor.insertBlock();
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(BlockText(line));
  }
  cursor.endEditBlock();
  ++shown_;
}

void CallListView::Delete(std::size_t index) {
  if (index >= shown_) return;  // never shown
  const int blocks = static_cast<int>(shown_ - 1);
  const int at = static_cast<int>(index);
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  if (blocks == 0) {
    cursor.select(QTextCursor::Document);
  } else if (at < blocks) {
    // The block and the break after it.
    cursor.setPosition(document()->findBlockByNumber(at).position());
    cursor.setPosition(document()->findBlockByNumber(at + 1).position(), QTextCursor::KeepAnchor);
  } else {
    // The last block and the break before it.
    const QTextBlock previous = document()->findBlockByNumber(at - 1);
    cursor.setPosition(previous.position() + previous.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
  cursor.endEditBlock();
  --shown_;
}

void CallListView::ShowMoreIfEmpty() {
  if (shown_ == 0 && lines_.Count() > 0) ShowMore();
}
