#include "platform/memo.h"

#include "platform/qt_text.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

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

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);  // the list may be long; nothing here is undone
  setFocusPolicy(Qt::ClickFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Japanese text has no spaces between words: wrap anywhere when needed.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  lines_.SetObserver(this);
}

TMemo::~TMemo() { lines_.SetObserver(nullptr); }

void TMemo::ScrollToTop() { verticalScrollBar()->setValue(verticalScrollBar()->minimum()); }

// The document always has one block more than zero: with an empty list it has
// one empty block, with n lines exactly n blocks.
void TMemo::LineInserted(std::size_t index) {
  const int count = static_cast<int>(lines_.Count());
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
}

void TMemo::LineDeleted(std::size_t index) {
  const int count = static_cast<int>(lines_.Count());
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
}

void TMemo::LinesReset() {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(lines_.Count()));
  for (const std::string& line : lines_.Lines()) texts.push_back(BlockText(line));
  setPlainText(texts.join(u'\n'));
}
