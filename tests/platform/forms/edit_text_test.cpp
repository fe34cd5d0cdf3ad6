// An edit box's text in CP932, with the toolkit of the build: a text the
// user has not changed comes back with the bytes it was set from (CP932
// writes some characters with two codes); a changed one is its characters'
// own CP932 form, or nothing where CP932 lacks a character.

#include "platform/forms/controls.h"

#include "platform/forms/form.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using testing_support::EnterText;
using testing_support::Sjis;

// 0xED40 and 0xFA5C are both 纊; CP932 writes the character as 0xFA5C.
const std::string kNecTwin = "\xED\x40";
const std::string kIbmTwin = "\xFA\x5C";

struct EditCase {
  const char* name;
  std::function<void(TEdit&)> act;  // what the program and the user did
  std::optional<std::string> text;  // Text()
  std::string lossy;                // TextLossy()
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class EditText : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditText, IsTheSetBytesUntilTheUserChangesIt) {
  TForm form(TBorderStyle::Dialog);
  auto* edit = new TEdit(&form);
  GetParam().act(*edit);
  EXPECT_EQ(edit->Text(), GetParam().text);
  EXPECT_EQ(edit->TextLossy(), GetParam().lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditText,
    ::testing::Values(
        EditCase{"NothingSet", [](TEdit&) {}, "", ""},
        EditCase{"UneditedKeepsTheRarerTwin", [](TEdit& e) { e.SetText("/srv/" + kNecTwin); },
                 "/srv/" + kNecTwin, "/srv/" + kNecTwin},
        EditCase{"UneditedKeepsTheUsualTwin", [](TEdit& e) { e.SetText(kIbmTwin); }, kIbmTwin, kIbmTwin},
        EditCase{"UneditedKeepsBytesThatAreNoCp932", [](TEdit& e) { e.SetText("a\x82"); }, "a\x82", "a\x82"},
        EditCase{"EditedIsWrittenFromItsCharacters",
                 [](TEdit& e) {
                   e.SetText(kNecTwin);
                   EnterText(e, "纊!");
                 },
                 kIbmTwin + "!", kIbmTwin + "!"},
        EditCase{"TypedBackAsItWasShownKeepsTheSetBytes",
                 [](TEdit& e) {
                   e.SetText(kNecTwin);
                   EnterText(e, "x");
                   EnterText(e, "纊");
                 },
                 kNecTwin, kNecTwin},
        EditCase{"TypedCharacterWithoutACp932Form", [](TEdit& e) { EnterText(e, "a한b"); }, std::nullopt, "a?b"},
        EditCase{"SystemTextThatCp932Writes", [](TEdit& e) { e.SetSystemText("/srv/マスター"); },
                 Sjis("/srv/マスター"), Sjis("/srv/マスター")},
        EditCase{"SystemTextWithoutACp932Form", [](TEdit& e) { e.SetSystemText("/home/한국어"); }, std::nullopt,
                 "/home/???"},
        EditCase{"SystemTextIsNotTheEarlierSetBytes",
                 [](TEdit& e) {
                   e.SetText(kNecTwin);
                   e.SetSystemText("纊");
                 },
                 kIbmTwin, kIbmTwin}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
