// The tray icon's rules, with the tray of the build: texts cut to the tray's
// fields at a character boundary, and where a call's balloon goes.

#include "platform/forms/tray_icon.h"

#include "platform/forms/form.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::Sjis;

namespace {

// Texts are cut to the sizes of the old notification-area record without ever
// splitting a two-byte character: "着" is two bytes.
struct CutCase {
  const char* name;
  std::size_t ascii_before;  // ASCII bytes before a two-byte character
  std::size_t limit;
  std::size_t expected;      // bytes kept
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class TrayTextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TrayTextCut, KeepsWholeCharactersWithinTheLimit) {
  const std::string text = std::string(GetParam().ascii_before, 'x') + Sjis("着信");
  const std::string expected = text.substr(0, GetParam().expected);
  TForm form(TBorderStyle::SizeableNoIcons);
  auto* tray = new TTrayIcon(&form);
  tray->Add("Yobelo");
  tray->Modify(text, text, text);
  const std::string& kept = GetParam().limit == TTrayIcon::kTipBytes          ? tray->Tip()
                            : GetParam().limit == TTrayIcon::kBalloonTextBytes ? tray->BalloonText()
                                                                               : tray->BalloonTitle();
  EXPECT_EQ(kept, expected);
  if (GetParam().limit == TTrayIcon::kTipBytes) {
    // The tip alone is cut alike.
    tray->SetTip("other");
    tray->SetTip(text);
    EXPECT_EQ(tray->Tip(), expected);
  }
  tray->Remove();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TrayTextCut,
    ::testing::Values(CutCase{"TipCharacterAcrossTheLimit", 126, 127, 126},
                      CutCase{"TipCharacterEndingAtTheLimit", 125, 127, 127},
                      CutCase{"TipShort", 10, 127, 14},
                      CutCase{"BalloonTextCharacterAcrossTheLimit", 254, 255, 254},
                      CutCase{"BalloonTextCharacterEndingAtTheLimit", 253, 255, 255},
                      CutCase{"BalloonTitleCharacterAcrossTheLimit", 62, 63, 62},
                      CutCase{"BalloonTitleCharacterEndingAtTheLimit", 61, 63, 63}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, KeepsTheBalloonTextsWhenNoIconIsShown) {
  TForm form(TBorderStyle::SizeableNoIcons);
  auto* tray = new TTrayIcon(&form);
  tray->Modify(Sjis("12:00 山田"), Sjis("12:00 山田"), Sjis("着信"));
  EXPECT_FALSE(tray->IsAdded());
  EXPECT_EQ(tray->BalloonTitle(), Sjis("着信"));
  EXPECT_EQ(tray->BalloonText(), Sjis("12:00 山田"));
  EXPECT_EQ(tray->Tip(), Sjis("12:00 山田"));
}

// The desktop's notifications as the tray icon uses them: what it was asked
// to show, and whether the tray's own balloons already travel as such.
class RecordingNotifier : public DesktopNotifier {
 public:
  RecordingNotifier(bool carries_tray_balloons, std::vector<std::string>* shown)
      : carries_(carries_tray_balloons), shown_(shown) {}
  bool Notify(std::string_view title, std::string_view text) override {
    shown_->push_back(std::string(title) + "|" + std::string(text));
    return true;
  }
  bool CarriesTrayBalloons() const override { return carries_; }

 private:
  bool carries_;
  std::vector<std::string>* shown_;
};

struct BalloonCase {
  const char* name;
  bool carries_tray_balloons;
  bool icon_removed;
  friend void PrintTo(const BalloonCase& c, std::ostream* os) { *os << c.name; }
};

class CallBalloon : public ::testing::TestWithParam<BalloonCase> {};

// A tray that shows balloons as ours takes them itself; without a tray, or
// where the tray's balloons would reach the desktop without this program's
// urgency, the desktop's notification carries them. Once the icon is gone at
// the end, nothing is shown.
TEST_P(CallBalloon, GoesToTheTrayOrTheDesktopsNotifications) {
  const BalloonCase& c = GetParam();
  std::vector<std::string> shown;
  TForm form(TBorderStyle::SizeableNoIcons);
  auto* tray = new TTrayIcon(&form, std::make_unique<RecordingNotifier>(c.carries_tray_balloons, &shown));
  tray->Add("Yobelo");
  if (c.icon_removed) tray->Remove();

  tray->Modify("12:00 0312345678", "12:00 0312345678", Sjis("着信"));

  std::vector<std::string> expected;
  if (!c.icon_removed && (c.carries_tray_balloons || !TTrayIcon::Available())) {
    expected.push_back(Sjis("着信") + "|12:00 0312345678");
  }
  EXPECT_EQ(shown, expected) << (TTrayIcon::Available() ? "with a tray" : "without a tray");
  EXPECT_EQ(tray->BalloonText(), "12:00 0312345678");
  tray->Remove();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, CallBalloon,
    ::testing::Values(BalloonCase{"TrayShowsItsOwnBalloons", false, false},
                      BalloonCase{"TrayBalloonsTravelAsNotifications", true, false},
                      BalloonCase{"IconRemovedAtTheEnd", false, true},
                      BalloonCase{"IconRemovedAtTheEndWhereNotificationsCarryBalloons", true, true}),
    [](const ::testing::TestParamInfo<BalloonCase>& info) { return std::string(info.param.name); });

}  // namespace
