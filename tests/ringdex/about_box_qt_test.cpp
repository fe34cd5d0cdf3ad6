// The About box as Qt shows it: a fixed dialog with only a close button, its
// labels sized to their text in the Japanese font, its panel's bevels.

#include "ringdex/Unit2.h"

#include "platform/forms/controls.h"
#include "ringdex/texts.h"
#include "support/qt_widget.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::QtWidget;

class AboutBoxOnQt : public ::testing::Test {
 protected:
  AboutBoxOnQt() : owner(TBorderStyle::SizeableNoIcons) { owner.SetBounds(10, 10, 200, 150); }

  std::unique_ptr<TAboutBox> NewBox() { return std::make_unique<TAboutBox>(&owner, texts::kVersion); }

  TForm owner;
};

TEST_F(AboutBoxOnQt, HasAFixedClientAreaAndLabelsOfTheSizeOfTheirText) {
  auto box = NewBox();
  EXPECT_EQ(QtWidget(box.get())->minimumSize(), QSize(298, 257));
  EXPECT_EQ(QtWidget(box.get())->maximumSize(), QSize(298, 257));
  for (const TLabel* label : {box->ProductName, box->Label1}) {
    SCOPED_TRACE(label->Caption());
    const QLabel* shown = QtWidget<QLabel>(label);
    EXPECT_EQ(shown->size(), shown->sizeHint());
  }
}

TEST_F(AboutBoxOnQt, HasACloseButtonButNothingToMinimiseMaximiseOrAskForHelp) {
  auto box = NewBox();
  const Qt::WindowFlags flags = QtWidget(box.get())->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(AboutBoxOnQt, WritesInMsPGothicOrAnInstalledJapaneseFontAtTwelvePixels) {
  auto box = NewBox();
  const QFont font = QtWidget(box->ProductName)->font();
  EXPECT_EQ(font.pixelSize(), 12);
  ASSERT_FALSE(font.families().isEmpty());
  EXPECT_EQ(font.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
  const QString used = QFontInfo(font).family();
  EXPECT_TRUE(QFontDatabase::writingSystems(used).contains(QFontDatabase::Japanese)) << used.toStdString();
}

TEST_F(AboutBoxOnQt, DrawsItsPanelSunkenOutsideAndRaisedInside) {
  auto box = NewBox();
  QWidget* panel = QtWidget(box->Panel1);
  const QImage image = panel->grab().toImage();
  const QPalette& palette = panel->palette();
  const int right = image.width() - 1, bottom = image.height() - 1;
  // A lowered edge is dark at the top left and light at the bottom right.
  EXPECT_EQ(image.pixel(0, 0), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(right, bottom), palette.color(QPalette::Light).rgb());
  // A raised edge the other way round.
  EXPECT_EQ(image.pixel(1, 1), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(right - 1, bottom - 1), palette.color(QPalette::Dark).rgb());
}

}  // namespace
