/*
 * Spreads a text's overrun of its label evenly over its characters as negative letter spacing;
 * text that fits leaves the font alone.
 */
#include "platform/label_fit.h"

#include <QFontMetrics>
#include <QLabel>

void FitTextToWidth(QLabel* label) {
  const QString text = label->text();
  const int excess = label->fontMetrics().horizontalAdvance(text) - label->width();
  if (excess <= 0 || text.isEmpty()) return;
  QFont tightened = label->font();
  // An overrun of 9 pixels in 20 characters gives -10/20, half a pixel less each.
  tightened.setLetterSpacing(QFont::AbsoluteSpacing,
                             -static_cast<qreal>(excess + 1) / text.size());
  label->setFont(tightened);
}
