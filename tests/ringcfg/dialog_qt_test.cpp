// The settings editor's dialog as Qt shows it: a fixed dialog with only a
// close box, in the Japanese font.

#include "editor_fixture.h"

#include "support/qt_widget.h"

namespace {

using testing_support::QtWidget;

TEST_F(EditorTest, TheWindowIsAFixedDialogWithOnlyACloseBox) {
  auto form = OpenEditor();
  const QWidget& window = *QtWidget(form.get());
  EXPECT_EQ(window.size(), QSize(560, 463));
  EXPECT_EQ(window.minimumSize(), QSize(560, 463));
  EXPECT_EQ(window.maximumSize(), QSize(560, 463));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(window.font().families().contains(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_EQ(window.font().pixelSize(), 12);
}

}  // namespace
