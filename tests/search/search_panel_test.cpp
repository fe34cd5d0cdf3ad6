/*
 * Drives a search panel inside a plain window or a dialog and checks its place, captions, tab
 * order, fonts, key handling and the text its number box keeps. The fixture gives each of its
 * tests a new window with a new panel, and the tests reach straight into the panel's controls.
 * Tests that follow the focus first show and activate the window, because Qt reports a focus
 * widget only in an active one. Typed text is compared twice, as the box shows it and as the bytes
 * TypedText returns.
 */
#include "ringdex/search_panel.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::Sjis;

// Types every character as its own key press, the way a keyboard does;
// QTest::keyClicks only knows Latin-1.
void Type(QWidget* widget, const QString& text) {
  // The key code stays unknown, so the box can go only by the text each event carries. sendEvent
  // returns after the widget has handled the event, so the result can be checked right after Type.
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

class SearchPanelTest : public ::testing::Test {
 protected:
  SearchPanelTest() : host(std::make_unique<QWidget>()), panel(new TSearchPanel(host.get())) {
    host->resize(400, 300);
  }

  // Must stay declared before panel, whose initializer uses it. As the Qt parent it also deletes
  // the panel, so the raw pointer is never deleted here.
  std::unique_ptr<QWidget> host;
  TSearchPanel* panel;
};

TEST_F(SearchPanelTest, LiesHiddenAtItsFixedPlaceOverTheWindow) {
  // A child of a hidden window counts as invisible anyway, so the window is shown first to prove
  // that the panel itself is hidden.
  host->show();
  EXPECT_EQ(panel->parentWidget(), host.get());
  EXPECT_EQ(panel->geometry(), QRect(88, 40, 241, 57));
  EXPECT_FALSE(panel->isVisible());

  host->resize(600, 500);  // not aligned: it does not follow the window
  panel->show();
  EXPECT_EQ(panel->geometry(), QRect(88, 40, 241, 57));
}

TEST_F(SearchPanelTest, PlacesItsControlsWithTheirCaptions) {
  const std::pair<QWidget*, QRect> places[] = {
      {panel->Label1, QRect(8, 8, 191, 12)},
      {panel->Edit1, QRect(16, 27, 121, 20)},
      {panel->Button1, QRect(144, 24, 43, 25)},
      {panel->Button2, QRect(192, 24, 41, 25)},
  };
  for (const auto& [widget, geometry] : places) {
    SCOPED_TRACE(widget->metaObject()->className());
    EXPECT_EQ(widget->parentWidget(), panel);
    EXPECT_EQ(widget->geometry(), geometry);
  }
  EXPECT_EQ(panel->Label1->text(), QStringLiteral("登録されている電話番号を検索します"));
  EXPECT_EQ(panel->Button1->text(), QStringLiteral("検索"));
  EXPECT_EQ(panel->Button2->text(), QStringLiteral("終了"));
  EXPECT_EQ(panel->Edit1->text(), QString());
}

TEST_F(SearchPanelTest, TabGoesFromTheNumberToSearchToClose) {
  panel->show();
  host->show();
  QApplication::setActiveWindow(host.get());
  // Without an active window the focus checks below would fail for reasons unrelated to the tab
  // order, so the test stops here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
  panel->Edit1->setFocus();

  QTest::keyClick(panel->Edit1, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), panel->Button1);
  QTest::keyClick(panel->Button1, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), panel->Button2);
}

TEST_F(SearchPanelTest, UsesTheFontOfTheWindow) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(17);
  // The font changes after the panel was built, so this covers a later change passing down to the
  // controls.
  host->setFont(font);
  EXPECT_EQ(panel->Edit1->font(), font);
  // The label may have tightened its letter spacing to fit its text.
  EXPECT_EQ(panel->Label1->font().family(), font.family());
  EXPECT_EQ(panel->Label1->font().pixelSize(), font.pixelSize());
  EXPECT_EQ(panel->Button1->font(), font);
}

TEST(SearchPanelLabel, ShowsItsWholeTextInTheWindowsFontEvenWithAWiderFallbackFont) {
  for (const char* family : {"Noto Sans CJK JP", "DejaVu Sans"}) {
    SCOPED_TRACE(family);
    // Here the font is set before the panel exists, the other order from the fixture's font test.
    // Seventeen full-width characters at 12 pixels need about 204 pixels and the label is 191
    // wide, so the text fits only if it is drawn tighter.
    QWidget window;
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(12);
    window.setFont(font);
    auto* panel = new TSearchPanel(&window);
    QLabel* label = panel->Label1;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->text(), QStringLiteral("登録されている電話番号を検索します"));
  }
}

struct TypingCase {
  const char* label;
  QString typed;
  QString kept;
};

// googletest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.label; }

class NumberBoxTyping : public SearchPanelTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumberBoxTyping, KeepsAtMostElevenBytesOfCp932) {
  // The window is never shown: the events go straight to the box, so no focus is needed.
  Type(panel->Edit1, GetParam().typed);
  EXPECT_EQ(panel->Edit1->text(), GetParam().kept);
  EXPECT_EQ(panel->TypedText(), Sjis(GetParam().kept.toStdString()));
}

// The limit counts bytes, not characters, and a refusal drops just the one character. With
// "0123456789漢1" the digits fill ten bytes, the kanji would make twelve and is refused, and the
// last digit brings the box to exactly eleven.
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

// Hosted in a dialog, where buttons would take Enter and Escape would close
// the window unless the panel stops them.
TEST(SearchPanelKeys, EnterAndEscapeInTheNumberBoxStartNothing) {
  QDialog host;
  host.resize(400, 300);
  auto* panel = new TSearchPanel(&host);
  panel->show();
  host.show();
  QApplication::setActiveWindow(&host);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  panel->Edit1->setFocus();
  Type(panel->Edit1, QStringLiteral("0312345678"));

  // A dialog makes its first auto-default button the default one.
  EXPECT_FALSE(panel->Button1->isDefault());
  EXPECT_FALSE(panel->Button2->isDefault());

  QSignalSpy search(panel->Button1, &QPushButton::clicked);
  QSignalSpy close(panel->Button2, &QPushButton::clicked);
  // QDialog answers Escape by rejecting itself, which emits finished, so an Escape that got past
  // the panel would be counted here.
  QSignalSpy finished(&host, &QDialog::finished);
  // Qt tells the main Return key from the keypad's Enter, so both are pressed.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    QTest::keyClick(panel->Edit1, key);
  }

  EXPECT_EQ(search.count(), 0);
  EXPECT_EQ(close.count(), 0);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(host.isVisible());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->Edit1->text(), QStringLiteral("0312345678"));
}

}  // namespace
