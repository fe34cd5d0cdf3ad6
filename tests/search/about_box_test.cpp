#include "ringdex/Unit2.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::Sjis;

class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() : owner(std::make_unique<QWidget>()) { owner->setGeometry(10, 10, 200, 150); }

  std::unique_ptr<TAboutBox> NewBox() { return std::make_unique<TAboutBox>(owner.get(), texts::kVersion); }

  static QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

  std::unique_ptr<QWidget> owner;
};

TEST_F(AboutBoxTest, ShowsTheProductTitleAndTheVersion) {
  auto box = NewBox();
  EXPECT_EQ(box->windowTitle(), QStringLiteral("バージョン情報"));
  EXPECT_EQ(box->ProductName->text(), QStringLiteral("Y　o　b　e　l　o"));
  EXPECT_EQ(box->Label1->text(), QStringLiteral("Version 1.97(2005/06/10)"));
  EXPECT_EQ(box->OKButton->text(), QStringLiteral("OK"));
}

TEST_F(AboutBoxTest, ShowsAVersionTextOfCp932AsItReads) {
  TAboutBox box(owner.get(), Sjis("2.00(試験版)"));
  EXPECT_EQ(box.Label1->text(), QStringLiteral("Version 2.00(試験版)"));
}

TEST_F(AboutBoxTest, LaysOutItsComponentsOnAFixedClientArea) {
  auto box = NewBox();
  EXPECT_EQ(box->minimumSize(), QSize(298, 257));
  EXPECT_EQ(box->maximumSize(), QSize(298, 257));
  EXPECT_EQ(box->Panel1->geometry(), QRect(8, 8, 281, 217));
  EXPECT_EQ(box->OKButton->geometry(), QRect(111, 228, 75, 25));

  for (QLabel* label : {box->ProductName, box->Label1}) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_EQ(label->parentWidget(), box->Panel1);
    EXPECT_EQ(label->size(), label->sizeHint());  // sized to its text
  }
  EXPECT_EQ(box->ProductName->pos(), QPoint(17, 8));
  EXPECT_EQ(box->Label1->pos(), QPoint(80, 24));
}

TEST_F(AboutBoxTest, HasACloseButtonButNothingToMinimiseMaximiseOrAskForHelp) {
  auto box = NewBox();
  const Qt::WindowFlags flags = box->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(AboutBoxTest, WritesInMsPGothicOrAnInstalledJapaneseFontAtTwelvePixels) {
  auto box = NewBox();
  const QFont font = box->ProductName->font();
  EXPECT_EQ(font.pixelSize(), 12);
  ASSERT_FALSE(font.families().isEmpty());
  EXPECT_EQ(font.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
  const QString used = QFontInfo(font).family();
  EXPECT_TRUE(QFontDatabase::writingSystems(used).contains(QFontDatabase::Japanese)) << used.toStdString();
}

TEST_F(AboutBoxTest, DrawsItsPanelSunkenOutsideAndRaisedInside) {
  auto box = NewBox();
  const QImage image = box->Panel1->grab().toImage();
  const QPalette& palette = box->Panel1->palette();
  const int right = image.width() - 1, bottom = image.height() - 1;
  // A lowered edge is dark at the top left and light at the bottom right.
  EXPECT_EQ(image.pixel(0, 0), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(right, bottom), palette.color(QPalette::Light).rgb());
  // A raised edge the other way round.
  EXPECT_EQ(image.pixel(1, 1), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(right - 1, bottom - 1), palette.color(QPalette::Dark).rgb());
}

TEST_F(AboutBoxTest, OkIsTheDefaultButtonAndAcceptsTheBox) {
  auto box = NewBox();
  EXPECT_TRUE(box->OKButton->isDefault());

  box->show();
  // Enter on a part that is not a button reaches the default button.
  QTest::keyClick(box->ProductName, Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->result(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, ClickingOkEndsTheModalWaitWithOk) {
  auto box = NewBox();
  QTimer::singleShot(0, box->OKButton, [&] { box->OKButton->click(); });
  EXPECT_EQ(box->exec(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, EscapeDoesNotCloseItButTheCloseButtonOfTheFrameDoes) {
  auto box = NewBox();
  QSignalSpy finished(box.get(), &QDialog::finished);
  box->show();

  QTest::keyClick(box->OKButton, Qt::Key_Escape);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(finished.count(), 0);

  EXPECT_TRUE(box->close());  // what the frame's close button asks for
  EXPECT_FALSE(box->isVisible());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), QDialog::Rejected);
}

// The main window builds a new box for every showing; nothing of an earlier
// box, not even where the user dragged it, carries over.
TEST_F(AboutBoxTest, IsCentredOnTheScreenAtEveryShowing) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    auto box = NewBox();
    box->show();
    EXPECT_EQ(box->frameGeometry().center(), ScreenCentre());
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Version 1.97(2005/06/10)"));

    box->move(0, 0);
    box->hide();
    box->show();
    EXPECT_EQ(box->frameGeometry().center(), ScreenCentre());
    box->accept();
  }
}

}  // namespace
