#include "platform/qt/call_list_view.h"

#include "platform/qt/qt_text.h"

#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

// One list line is one text block: a CR or LF inside a line must not split it,
// or the blocks would no longer match the list's indexes.
QString BlockText(const std::string& line) {
  QString text = ToQString(line);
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

void CallListView::ScrollToTop() { verticalScrollBar()->setValue(verticalScrollBar()->minimum()); }

void CallListView::OnScrolled(int value) {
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

// The document always has one block more than zero: with nothing shown it has
// one empty block, with n lines shown exactly n blocks, which are the list's
// first n lines.
void CallListView::LineInserted(std::size_t index) {
  // A line past the shown part stays in the list only, unless the control
  // showed the whole list: then the new last line is shown too.
  if (index > shown_ || (index == shown_ && shown_ + 1 < lines_.Count())) return;
  const int count = static_cast<int>(shown_ + 1);
  const int at = static_cast<int>(index);
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  if (count == 1) {
    cursor.insertText(BlockText(lines_[index]));
  } else if (at < count - 1) {
    cursor.setPosition(document()->findBlockByNumber(at).position());
    cursor.insertText(BlockText(lines_[index]));
    cursor.insertBlock();
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(BlockText(lines_[index]));
  }
  cursor.endEditBlock();
  ++shown_;
}

void CallListView::LineDeleted(std::size_t index) {
  if (index >= shown_) return;  // never shown
  const int count = static_cast<int>(shown_ - 1);
  const int at = static_cast<int>(index);
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  if (count == 0) {
    cursor.select(QTextCursor::Document);
  } else if (at < count) {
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
  // Nothing left to see while the list still has lines: show the next ones.
  if (shown_ == 0 && lines_.Count() > 0) ShowMore();
}

void CallListView::LinesReset() {
  shown_ = 0;
  clear();
  ShowMore();
}
