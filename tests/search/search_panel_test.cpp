#include "ringdex/search_panel.h"

#include "platform/forms/form.h"
#include "support/qt_widget.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::QtWidget;
using testing_support::Sjis;

// Types every character as its own key press, the way a keyboard does;
// QTest::keyClicks only knows Latin-1.
void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

class SearchPanelTest : public ::testing::Test {
 protected:
  SearchPanelTest() : host(std::make_unique<TForm>(TBorderStyle::SizeableNoIcons)), panel(new TSearchPanel(host.get())) {
    QtWidget(host.get())->resize(400, 300);
  }

  std::unique_ptr<TForm> host;
  TSearchPanel* panel;
};

TEST_F(SearchPanelTest, LiesHiddenAtItsFixedPlaceOverTheWindow) {
  host->Show();
  EXPECT_EQ(panel->Parent(), host.get());
  EXPECT_EQ(panel->Bounds(), (TRect{88, 40, 241, 57}));
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(QtWidget(panel)->isVisible());

  QtWidget(host.get())->resize(600, 500);  // not aligned: it does not follow the window
  panel->Show();
  EXPECT_EQ(panel->Bounds(), (TRect{88, 40, 241, 57}));
}

TEST_F(SearchPanelTest, PlacesItsControlsWithTheirCaptions) {
  const std::pair<TControl*, TRect> places[] = {
      {panel->Label1, {8, 8, 191, 12}},
      {panel->Edit1, {16, 27, 121, 20}},
      {panel->Button1, {144, 24, 43, 25}},
      {panel->Button2, {192, 24, 41, 25}},
  };
  for (const auto& [control, bounds] : places) {
    SCOPED_TRACE(QtWidget(control)->metaObject()->className());
    EXPECT_EQ(control->Parent(), panel);
    EXPECT_EQ(control->Bounds(), bounds);
  }
  EXPECT_EQ(panel->Label1->Caption(), Sjis("登録されている電話番号を検索します"));
  EXPECT_EQ(panel->Button1->Caption(), Sjis("検索"));
  EXPECT_EQ(panel->Button2->Caption(), Sjis("終了"));
  EXPECT_EQ(panel->Edit1->Text(), "");
}

TEST_F(SearchPanelTest, TabGoesFromTheNumberToSearchToClose) {
  panel->Show();
  host->Show();
  QWidget* window = QtWidget(host.get());
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  panel->Edit1->SetFocus();

  QTest::keyClick(QtWidget(panel->Edit1), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(panel->Button1));
  QTest::keyClick(QtWidget(panel->Button1), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(panel->Button2));
}

TEST_F(SearchPanelTest, UsesTheFontOfTheWindow) {
  host->SetFont({"Noto Sans CJK JP", 17, false});
  const QFont font = QtWidget(host.get())->font();
  EXPECT_EQ(QtWidget(panel->Edit1)->font(), font);
  // The label may have tightened its letter spacing to fit its text.
  EXPECT_EQ(QtWidget(panel->Label1)->font().family(), font.family());
  EXPECT_EQ(QtWidget(panel->Label1)->font().pixelSize(), 17);
  EXPECT_EQ(QtWidget(panel->Button1)->font(), font);
}

TEST(SearchPanelLabel, ShowsItsWholeTextInTheWindowsFontEvenWithAWiderFallbackFont) {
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

struct TypingCase {
  const char* label;
  QString typed;
  QString kept;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.label; }

class NumberBoxTyping : public SearchPanelTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumberBoxTyping, KeepsAtMostElevenBytesOfCp932) {
  Type(QtWidget(panel->Edit1), GetParam().typed);
  EXPECT_EQ(QtWidget<QLineEdit>(panel->Edit1)->text(), GetParam().kept);
  EXPECT_EQ(panel->TypedText(), Sjis(GetParam().kept.toStdString()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberBoxTyping,
    ::testing::Values(
        TypingCase{"ElevenDigitsFit", QStringLiteral("09012345678"), QStringLiteral("09012345678")},
        TypingCase{"ATwelfthDigitIsRefused", QStringLiteral("090123456789"), QStringLiteral("09012345678")},
        TypingCase{"FiveKanjiAreTenBytesAndASixthIsRefused", QStringLiteral("電話番号帳簿"),
                   QStringLiteral("電話番号帳")},
        TypingCase{"ADigitStillFitsAfterFiveKanji", QStringLiteral("電話番号帳1"), QStringLiteral("電話番号帳1")},
        TypingCase{"AKanjiDoesNotFitIntoTheLastByteButADigitDoes", QStringLiteral("0123456789漢1"),
                   QStringLiteral("01234567891")},
        TypingCase{"HalfWidthKanaCountsOneByte", QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼ"), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻ")},
        TypingCase{"ACharacterWithoutACp932FormIsRefused", QStringLiteral("03한12"), QStringLiteral("0312")},
        TypingCase{"SpacesAreKeptAsTyped", QStringLiteral(" 03 "), QStringLiteral(" 03 ")}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.label); });

// Hosted in a dialog with a default button, which Enter would press unless
// the panel stops it.
TEST(SearchPanelKeys, EnterAndEscapeInTheNumberBoxStartNothing) {
  TForm host(TBorderStyle::Dialog);
  host.SetClientSize(400, 300);
  auto* ok = new TButton(&host, "OK");
  ok->SetBounds(10, 260, 75, 25);
  int ok_presses = 0;
  ok->OnClick = [&] { ++ok_presses; };
  host.SetDefaultButton(ok);
  auto* panel = new TSearchPanel(&host);
  int searches = 0, closes = 0;
  panel->Button1->OnClick = [&] { ++searches; };
  panel->Button2->OnClick = [&] { ++closes; };
  panel->Show();
  host.Show();
  QWidget* window = QtWidget(&host);
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  panel->Edit1->SetFocus();
  Type(QtWidget(panel->Edit1), QStringLiteral("0312345678"));

  EXPECT_FALSE(QtWidget<QPushButton>(panel->Button1)->isDefault());
  EXPECT_FALSE(QtWidget<QPushButton>(panel->Button2)->isDefault());

  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    QTest::keyClick(QtWidget(panel->Edit1), key);
  }

  EXPECT_EQ(searches, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(ok_presses, 0);
  EXPECT_TRUE(host.Visible());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Edit1->Text(), "0312345678");

  // Outside the number box Enter does reach the form's default button.
  QTest::keyClick(QtWidget(panel->Label1), Qt::Key_Return);
  EXPECT_EQ(ok_presses, 1);
}

}  // namespace
