// Texts that follow the user's locale: the time of the update line in
// digits and colons, and Qt's own texts in Japanese.

#include "platform/qt/locale_time.h"
#include "platform/qt/toolkit_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTime>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// One time in one locale. The expected text is UTF-8, since the test compares it with
// toStdString().
struct TimeCase {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  QTime time;
  const char* shown;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class DigitTime : public ::testing::TestWithParam<TimeCase> {};

// Whole strings are compared, so the digits of the hour and the place of the marker count too:
// 18:02:14 must give "6:02:14 PM" in the American case, and the hour 0 stays one digit in Japanese
// while German pads 8 to 08.
TEST_P(DigitTime, KeepsTheLocalesFieldsAndClockWithColonsOnly) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(DigitTimeText(QLocale(c.language, c.territory), c.time).toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DigitTime,
    ::testing::Values(
        // Qt's long format here is "H時mm分ss秒 t".
        TimeCase{"JapaneseAfternoon", QLocale::Japanese, QLocale::Japan, QTime(18, 2, 14), "18:02:14"},
        TimeCase{"JapaneseJustAfterMidnight", QLocale::Japanese, QLocale::Japan, QTime(0, 0, 1), "0:00:01"},
        TimeCase{"German", QLocale::German, QLocale::Germany, QTime(8, 5, 9), "08:05:09"},
        TimeCase{"AmericanTwelveHourClock", QLocale::English, QLocale::UnitedStates, QTime(18, 2, 14),
                 "6:02:14 PM"},
        TimeCase{"KoreanMarkerFirst", QLocale::Korean, QLocale::SouthKorea, QTime(18, 2, 14),
                 "오후 6:02:14"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolkitTranslations, JapaneseLocaleGetsQtsOwnTextsInJapanese) {
  QTranslator* translator = InstallToolkitTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(translator, nullptr) << "qtbase_ja.qm missing (package qt6-translations-l10n)";
  // The edit boxes' context menu and the message boxes' buttons.
  const QString copy = QCoreApplication::translate("QWidgetTextControl", "&Copy");
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  // Both texts are copied out first. The translator must be gone before the next test, which
  // expects "Cancel" in English from the same application.
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_TRUE(copy.contains(QStringLiteral("コピー"))) << copy.toStdString();
  EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
}

TEST(ToolkitTranslations, OtherLocalesKeepQtsTexts) {
  // Null means that there is no translator to remove or delete here. With none installed for a
  // text, translate() gives back its source text, which is what the next line relies on.
  EXPECT_EQ(InstallToolkitTranslations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
