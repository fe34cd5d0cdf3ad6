// The phone book search panel on the form layer: its place and controls,
// the number box's limit as the user types, Tab, and Enter and Escape in
// the number box.

#include "ringdex/search_panel.h"

#include "platform/forms/form.h"
#include "support/designed_place.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing_support::FocusedControl;
using testing_support::Key;
using testing_support::PressKey;
using testing_support::Sjis;

class SearchPanelTest : public ::testing::Test {
 protected:
  SearchPanelTest() : host(std::make_unique<TForm>(TBorderStyle::SizeableNoIcons)), panel(new TSearchPanel(host.get())) {
    host->SetClientSize(400, 300);
  }

  // Keep host declared before panel: members are initialised in the order of declaration, and
  // panel is built from host.get(). The fixture does not delete panel itself; it belongs to the
  // host form.
  std::unique_ptr<TForm> host;
  TSearchPanel* panel;
};

TEST_F(SearchPanelTest, LiesHiddenAtItsFixedPlaceOverTheWindow) {
  host->Show();
  EXPECT_EQ(panel->Parent(), host.get());
  // The rectangle reads left, top, width, height, relative to the host's client area. The right
  // edge is at 88 + 241 = 329, inside the client width of 400.
  EXPECT_EQ(panel->Bounds(), (TRect{88, 40, 241, 57}));
  // Showing the window does not bring the panel up; it waits for its own Show.
  EXPECT_FALSE(panel->Visible());

  host->SetClientSize(600, 500);  // not aligned: it does not follow the window
  panel->Show();
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Bounds(), (TRect{88, 40, 241, 57}));
}

TEST_F(SearchPanelTest, PlacesItsControlsWithTheirCaptions) {
  // The places are relative to the panel, not the window. Button2 ends at 192 + 41 = 233, within
  // the panel's width of 241.
  const std::tuple<const char*, TControl*, TRect> places[] = {
      {"Label1", panel->Label1, {8, 8, 191, 12}},
      {"Edit1", panel->Edit1, {16, 27, 121, 20}},
      {"Button1", panel->Button1, {144, 24, 43, 25}},
      {"Button2", panel->Button2, {192, 24, 41, 25}},
  };
  for (const auto& [name, control, bounds] : places) {
    SCOPED_TRACE(name);
    EXPECT_EQ(control->Parent(), panel);
    EXPECT_TRUE(testing_support::StandsAtDesignedPlace(*control, bounds));
  }
  EXPECT_EQ(panel->Label1->Caption(), Sjis("登録されている電話番号を検索します"));
  EXPECT_EQ(panel->Button1->Caption(), Sjis("検索"));
  EXPECT_EQ(panel->Button2->Caption(), Sjis("終了"));
  EXPECT_EQ(panel->Edit1->Text(), "");
}

TEST_F(SearchPanelTest, ShowsItsWholeLabelInTheWindowsFont) {
  EXPECT_TRUE(testing_support::TextFitsWidth(*panel->Label1));
  EXPECT_EQ(testing_support::FontHeight(*panel->Label1), 12);
  EXPECT_EQ(testing_support::FontHeight(*panel->Edit1), 12);
}

TEST_F(SearchPanelTest, TabGoesFromTheNumberToSearchToClose) {
  // The panel starts hidden, and hidden controls cannot take the focus, so it must be shown before
  // Tab can move among them.
  panel->Show();
  host->Show();
  // Focus needs an active window. Where activation fails, the focus checks below would mean
  // nothing, so the test stops here.
  ASSERT_TRUE(testing_support::Activate(*host));

  PressKey(*panel->Edit1, Key::Tab);
  EXPECT_EQ(FocusedControl(), panel->Button1);
  PressKey(*panel->Button1, Key::Tab);
  EXPECT_EQ(FocusedControl(), panel->Button2);
}

struct TypingCase {
  const char* label;
  const char* typed;  // UTF-8
  const char* kept;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.label; }

class NumberBoxTyping : public SearchPanelTest, public ::testing::WithParamInterface<TypingCase> {};

// The text goes in as typed input, so the limit acts on each character: one that does not fit is
// dropped and a later, smaller one may still get in. The box is then read twice, as the UTF-8 text
// on screen and as the CP932 text that TypedText hands on.
TEST_P(NumberBoxTyping, KeepsAtMostElevenBytesOfCp932NotCountingHyphensAndBrackets) {
  testing_support::TypeText(*panel->Edit1, GetParam().typed);
  EXPECT_EQ(testing_support::ShownText(*panel->Edit1), GetParam().kept);
  EXPECT_EQ(panel->TypedText(), Sjis(GetParam().kept));
}

// In 0123456789漢1 ten bytes are used when the kanji comes; its two would make twelve, so it is
// dropped, and the 1 then takes the eleventh. A full-width digit counts one although CP932 stores
// it in two bytes. In +81-90-1234-56789 the country code counts one and the next ten digits fill
// the box, so the final 9 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberBoxTyping,
    ::testing::Values(TypingCase{"ElevenDigitsFit", "09012345678", "09012345678"},
                      TypingCase{"ATwelfthDigitIsRefused", "090123456789", "09012345678"},
                      TypingCase{"FiveKanjiAreTenBytesAndASixthIsRefused", "電話番号帳簿", "電話番号帳"},
                      TypingCase{"ADigitStillFitsAfterFiveKanji", "電話番号帳1", "電話番号帳1"},
                      TypingCase{"AKanjiDoesNotFitIntoTheLastByteButADigitDoes", "0123456789漢1", "01234567891"},
                      TypingCase{"HalfWidthKanaCountsOneByte", "ｱｲｳｴｵｶｷｸｹｺｻｼ", "ｱｲｳｴｵｶｷｸｹｺｻ"},
                      TypingCase{"ACharacterWithoutACp932FormIsRefused", "03한12", "0312"},
                      TypingCase{"SpacesAreKeptAsTyped", " 03 ", " 03 "},
                      TypingCase{"HyphensDoNotCount", "03-1234-5678", "03-1234-5678"},
                      TypingCase{"FullWidthBracketsDoNotCount", "（03）1234-5678", "（03）1234-5678"},
                      TypingCase{"ATwelfthDigitAfterHyphensIsRefused", "090-1234-56789", "090-1234-5678"},
                      TypingCase{"FullWidthDigitsCountOneByteEach", "０９０１２３４５６７８９", "０９０１２３４５６７８"},
                      TypingCase{"CountryCodeCountsAsOneDigit", "+81-90-1234-56789", "+81-90-1234-5678"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.label); });

// Hosted in a dialog with a default button, which Enter would press unless
// the panel stops it.
TEST(SearchPanelKeys, EnterAndEscapeInTheNumberBoxStartNothing) {
  TForm host(TBorderStyle::Dialog);
  host.SetClientSize(400, 300);
  auto* ok = new TButton(&host, "OK");
  ok->SetBounds(10, 260, 75, 25);
  int ok_presses = 0;
  // Counters on all three buttons tell which one a stray key would have pressed. Nothing else
  // happens on a press, so a wrong one shows up in the numbers alone.
  ok->OnClick = [&] { ++ok_presses; };
  host.SetDefaultButton(ok);
  auto* panel = new TSearchPanel(&host);
  int searches = 0, closes = 0;
  panel->Button1->OnClick = [&] { ++searches; };
  panel->Button2->OnClick = [&] { ++closes; };
  panel->Show();
  host.Show();
  ASSERT_TRUE(testing_support::Activate(host));
  testing_support::TypeText(*panel->Edit1, "0312345678");

  // A default button is pressed by Enter from elsewhere on the form, so neither panel button may
  // be one.
  EXPECT_FALSE(testing_support::IsDefaultButton(*panel->Button1));
  EXPECT_FALSE(testing_support::IsDefaultButton(*panel->Button2));

  // Enter could press OK, and Escape could close a dialog. The checks after the loop cover both,
  // along with the panel staying open and the typed number staying whole.
  for (Key key : {Key::Enter, Key::Escape}) {
    SCOPED_TRACE(static_cast<int>(key));
    PressKey(*panel->Edit1, key);
  }

  EXPECT_EQ(searches, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(ok_presses, 0);
  EXPECT_TRUE(host.Visible());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Edit1->Text(), "0312345678");

  // Outside the number box Enter does reach the form's default button.
  PressKey(*panel->Label1, Key::Enter);
  // The counter-check: OK really is wired as the default button, so the zero above comes from the
  // number box holding the key back and not from a dead button.
  EXPECT_EQ(ok_presses, 1);
}

}  // namespace
