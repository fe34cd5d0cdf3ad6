#include "platform/qt/qt_text.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "support/qt_widget.h"
#include "support/temp_dir.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using testing_support::Sjis;

namespace {

class TextRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(TextRoundTrip, ShowsTheTextAndGivesBackTheSameBytes) {
  const std::string utf8 = GetParam();
  const std::string bytes = Sjis(utf8);
  const QString shown = ToQString(bytes);
  EXPECT_EQ(shown, QString::fromUtf8(utf8.c_str()));
  EXPECT_EQ(ToCp932(shown), bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip,
                         ::testing::Values("", "Yobelo 0312345678", "着信", "ﾃﾞﾝﾜ ｶﾞ ｷﾀ",
                                           "①髙﨑～", "表示圏外/公衆電話"));

TEST(QtText, ShowsBrokenBytesAsReplacementCharacters) {
  // A lead byte at the very end, and a byte that is no character in CP932.
  EXPECT_EQ(ToQString("ab\x82"), QString::fromUtf8("ab\xEF\xBF\xBD"));
  EXPECT_EQ(ToQString("\xA0" "x"), QString::fromUtf8("\xEF\xBF\xBDx"));
}

TEST(QtText, RefusesTextWithoutACp932Form) {
  EXPECT_EQ(ToCp932(QString::fromUtf8("電話 한국")), std::nullopt);
  EXPECT_EQ(ToCp932(QString::fromUtf8("\xF0\x9F\x98\x80")), std::nullopt);  // an emoji
  EXPECT_EQ(ToCp932(QString(QChar(0xD800))), std::nullopt);                // a lone surrogate
}

// Qt writes a lone surrogate as '?', a character CP932 has: an edit box
// holding one would give a question mark the user never typed.
TEST(QtText, MarksEachLoneSurrogateAsTheReplacementCharacter) {
  const QChar high(0xD83D), low(0xDE00);
  EXPECT_EQ(ToUtf8Marked(QString("a") + high + "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ToUtf8Marked(QString(low) + "x" + high), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8Marked(QString("a") + high + low), "a\xF0\x9F\x98\x80");  // a pair stays one character
  EXPECT_EQ(ToUtf8Marked(QString::fromUtf8("着信")), "着信");
}

TEST(QtText, AnEditBoxHoldingALoneSurrogateHasNoCp932Text) {
  TForm form(TBorderStyle::Dialog);
  auto* edit = new TEdit(&form);
  testing_support::QtWidget<QLineEdit>(edit)->setText(QString("12") + QChar(0xD800) + "3");
  EXPECT_EQ(edit->Text(), std::nullopt);
  EXPECT_EQ(edit->TextLossy(), "12?3");
}

}  // namespace
