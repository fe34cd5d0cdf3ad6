#include "ringdex/Unit2.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "support/qt_widget.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::QtWidget;
using testing_support::Sjis;

class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() : owner(TBorderStyle::SizeableNoIcons) { owner.SetBounds(10, 10, 200, 150); }

  std::unique_ptr<TAboutBox> NewBox() { return std::make_unique<TAboutBox>(&owner, texts::kVersion); }

  static QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

  TForm owner;
};

TEST_F(AboutBoxTest, ShowsTheProductTitleAndTheVersion) {
  auto box = NewBox();
  EXPECT_EQ(box->Caption(), Sjis("バージョン情報"));
  EXPECT_EQ(box->ProductName->Caption(), Sjis("Y　o　b　e　l　o"));
  EXPECT_EQ(box->Label1->Caption(), "Version 1.97(2005/06/10)");
  EXPECT_EQ(box->OKButton->Caption(), "OK");
  EXPECT_EQ(QtWidget<QLabel>(box->ProductName)->text(), QStringLiteral("Y　o　b　e　l　o"));
}

TEST_F(AboutBoxTest, ShowsAVersionTextOfCp932AsItReads) {
  TAboutBox box(&owner, Sjis("2.00(試験版)"));
  EXPECT_EQ(QtWidget<QLabel>(box.Label1)->text(), QStringLiteral("Version 2.00(試験版)"));
}

TEST_F(AboutBoxTest, LaysOutItsComponentsOnAFixedClientArea) {
  auto box = NewBox();
  EXPECT_EQ(QtWidget(box.get())->minimumSize(), QSize(298, 257));
  EXPECT_EQ(QtWidget(box.get())->maximumSize(), QSize(298, 257));
  EXPECT_EQ(box->Panel1->Bounds(), (TRect{8, 8, 281, 217}));
  EXPECT_EQ(box->OKButton->Bounds(), (TRect{111, 228, 75, 25}));

  for (const TLabel* label : {box->ProductName, box->Label1}) {
    SCOPED_TRACE(label->Caption());
    EXPECT_EQ(label->Parent(), box->Panel1);
    const QLabel* shown = QtWidget<QLabel>(label);
    EXPECT_EQ(shown->size(), shown->sizeHint());  // sized to its text
  }
  EXPECT_EQ(box->ProductName->Bounds().Left, 17);
  EXPECT_EQ(box->ProductName->Bounds().Top, 8);
  EXPECT_EQ(box->Label1->Bounds().Left, 80);
  EXPECT_EQ(box->Label1->Bounds().Top, 24);
}

TEST_F(AboutBoxTest, HasACloseButtonButNothingToMinimiseMaximiseOrAskForHelp) {
  auto box = NewBox();
  const Qt::WindowFlags flags = QtWidget(box.get())->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(AboutBoxTest, WritesInMsPGothicOrAnInstalledJapaneseFontAtTwelvePixels) {
  auto box = NewBox();
  const QFont font = QtWidget(box->ProductName)->font();
  EXPECT_EQ(font.pixelSize(), 12);
  ASSERT_FALSE(font.families().isEmpty());
  EXPECT_EQ(font.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
  const QString used = QFontInfo(font).family();
  EXPECT_TRUE(QFontDatabase::writingSystems(used).contains(QFontDatabase::Japanese)) << used.toStdString();
}

TEST_F(AboutBoxTest, DrawsItsPanelSunkenOutsideAndRaisedInside) {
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

TEST_F(AboutBoxTest, OkIsTheDefaultButtonAndEndsTheModalWaitWithOk) {
  auto box = NewBox();
  EXPECT_TRUE(QtWidget<QPushButton>(box->OKButton)->isDefault());

  // Enter on a part that is not a button reaches the default button.
  application::Post([&] { QTest::keyClick(QtWidget(box->ProductName), Qt::Key_Return); });
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_FALSE(box->Visible());
}

TEST_F(AboutBoxTest, ClickingOkEndsTheModalWaitWithOk) {
  auto box = NewBox();
  application::Post([&] { box->OKButton->Click(); });
  EXPECT_EQ(box->ShowModal(), mrOk);
}

TEST_F(AboutBoxTest, EscapeDoesNotCloseItButTheCloseButtonOfTheFrameDoes) {
  auto box = NewBox();
  bool open_after_escape = false;
  application::Post([&] {
    QTest::keyClick(QtWidget(box->OKButton), Qt::Key_Escape);
    open_after_escape = box->Visible() && box->ModalResult() == mrNone;
    box->Close();  // what the frame's close button asks for
  });
  EXPECT_EQ(box->ShowModal(), mrCancel);
  EXPECT_TRUE(open_after_escape);
  EXPECT_FALSE(box->Visible());
}

// The main window builds a new box for every showing; nothing of an earlier
// box, not even where the user dragged it, carries over.
TEST_F(AboutBoxTest, IsCentredOnTheScreenAtEveryShowing) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    auto box = NewBox();
    QWidget& window = *QtWidget(box.get());
    box->Show();
    EXPECT_EQ(window.frameGeometry().center(), ScreenCentre());
    EXPECT_EQ(box->Label1->Caption(), "Version 1.97(2005/06/10)");

    window.move(0, 0);
    box->Hide();
    box->Show();
    EXPECT_EQ(window.frameGeometry().center(), ScreenCentre());
    box->Hide();
  }
}

}  // namespace
