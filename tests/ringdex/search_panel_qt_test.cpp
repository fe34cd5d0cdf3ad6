// The search panel as Qt shows it: the fonts of its controls, and the label
// fitted to its designed width also in a wider fallback font.

#include "ringdex/search_panel.h"

#include "platform/forms/form.h"
#include "support/qt_widget.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using testing_support::QtWidget;

TEST(SearchPanelOnQt, UsesTheFontOfTheWindow) {
  TForm host(TBorderStyle::SizeableNoIcons);
  auto* panel = new TSearchPanel(&host);
  host.SetFont({"Noto Sans CJK JP", 17, false});
  const QFont font = QtWidget(&host)->font();
  EXPECT_EQ(QtWidget(panel->Edit1)->font(), font);
  // The label may have tightened its letter spacing to fit its text.
  EXPECT_EQ(QtWidget(panel->Label1)->font().family(), font.family());
  EXPECT_EQ(QtWidget(panel->Label1)->font().pixelSize(), 17);
  EXPECT_EQ(QtWidget(panel->Button1)->font(), font);
}

TEST(SearchPanelOnQt, LabelShowsItsWholeTextInTheWindowsFontEvenWithAWiderFallbackFont) {
  for (const char* family : {"Noto Sans CJK JP", "DejaVu Sans"}) {
    SCOPED_TRACE(family);
    TForm window(TBorderStyle::SizeableNoIcons);
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(12);
    QtWidget(&window)->setFont(font);
    auto* panel = new TSearchPanel(&window);
    const QLabel* label = QtWidget<QLabel>(panel->Label1);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->text(), QStringLiteral("登録されている電話番号を検索します"));
  }
}

}  // namespace
