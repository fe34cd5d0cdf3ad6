// Saving: which keys the save button writes for each state of the controls,
// in which order, and what stays written when a step fails.

#include "controls_state.h"
#include "editor_fixture.h"

#include "platform/cp932.h"
#include "support/refused_write.h"

namespace {

using testing_support::Sjis;

// Expected values are UTF-8 here; the file holds them in CP932.
struct SaveCase {
  // GoogleTest takes this as the case's name in the suite, so it must be unique and made of
  // letters and digits, without blanks.
  const char* name;
  ControlsState controls;
  // Whether the four POS keys are expected. They are written before the other keys, so a later
  // refusal of the phrase or the port still leaves them in the file.
  bool reset_written;
  // An empty string differs from no value: "" means the key is there with nothing after the equals
  // sign, as DIR is when no folder is saved.
  std::optional<std::string> detect, port, dir, autocpy;  // empty: key not written
  // Written in UTF-8 and compared in CP932. A character without a CP932 form shows as a question
  // mark in the expected report.
  std::string error;  // the error report's text; empty: the save is confirmed
};

// Test names and failures name the case instead of dumping its bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Stored for router choices 1 and 2. Both strings must stay defined above kSaveCases, which copies
// them while it is initialised, in order of definition.
const std::string kRtx = "Detect call at bri1 from";
const std::string kRt56v = "InComing Call from";
constexpr std::nullopt_t kNotWritten = std::nullopt;

// Leaves the router at its default of 1, so these cases expect kRtx for DETECT even when the port
// is refused.
ControlsState TypedPort(std::string text, bool reset = false) {
  ControlsState s;
  s.reset = reset;
  s.typed_port = true;
  s.port = std::move(text);
  return s;
}

// Expectations follow the order of writing: POS, DETECT, SERVERPORT, DIR, AUTOCPY. The first error
// ends the save, keeping what came before it. With reset ticked and the port "520 ", POS and
// DETECT are stored and the last three keys are missing. Hexadecimal ports are stored in decimal:
// $208 is 2 * 256 + 8 = 520.
const SaveCase kSaveCases[] = {
    // Reset and the router choice.
    {"Defaults", {}, false, kRtx, "514", "", "0", ""},
    {"ResetTicked", {.reset = true, .router = 2}, true, kRt56v, "514", "", "0", ""},
    {"Rt56vIgnoresTheTypedPhrase", {.router = 2, .phrase = "typed"}, false, kRt56v, "514", "",
     "0", ""},
    {"TypedPhraseSavedAsTyped", {.router = 3, .phrase = "Detect call at bri1 from"}, false, kRtx,
     "514", "", "0", ""},
    {"TypedJapanesePhrase", {.router = 3, .phrase = "着信 from"}, false,
     "着信 from", "514", "", "0", ""},
    {"EmptyTypedPhrase", {.router = 3}, false, "", "514", "", "0", ""},
    // The port.
    {"DefaultPortIgnoresTheTypedText", {.port = "abc"}, false, kRtx, "514", "", "0", ""},
    {"Typed514", TypedPort("514"), false, kRtx, "514", "", "0", ""},
    {"TypedPortAfterABlank", TypedPort(" 520"), false, kRtx, "520", "", "0", ""},
    {"TypedPortWithDollarHex", TypedPort("$208"), false, kRtx, "520", "", "0", ""},
    {"TypedPortWith0xHex", TypedPort("0x208"), false, kRtx, "520", "", "0", ""},
    {"TypedNegativePort", TypedPort("-5"), false, kRtx, "-5", "", "0", ""},
    {"TypedPortAbove65535", TypedPort("70000"), false, kRtx, "70000", "", "0", ""},
    {"TypedPortWithATrailingBlank", TypedPort("520 ", true), true, kRtx, kNotWritten, kNotWritten,
     kNotWritten, "'520 ' は整数ではありません."},
    {"EmptyTypedPort", TypedPort(""), false, kRtx, kNotWritten, kNotWritten, kNotWritten,
     "'' は整数ではありません."},
    {"TypedPortWithoutACp932Form", TypedPort("５２０☃"), false, kRtx, kNotWritten,
     kNotWritten, kNotWritten, "'５２０?' は整数ではありません."},
    // The master folder; AUTOCPY is 0 whatever is chosen.
    {"FolderChosenButEmpty", {.folder = true}, false, kRtx, "514", "", "0", ""},
    {"FolderSet", {.folder = true, .dir = "/srv/マスター"}, false, kRtx, "514",
     "/srv/マスター", "0", ""},
    {"FolderTextKeptWithoutChecks", {.folder = true, .dir = "C:\\teldic\\"}, false, kRtx, "514",
     "C:\\teldic\\", "0", ""},
    {"NoMasterIgnoresTheFolderText", {.dir = "/srv/teldic"}, false, kRtx, "514", "", "0", ""},
    // Texts without a CP932 form are refused, not stored damaged.
    {"PhraseWithoutACp932Form", {.reset = true, .router = 3, .phrase = "☃ from"},
     true, kNotWritten, kNotWritten, kNotWritten, kNotWritten,
     "検出フレーズ ? from はShift-JISで表せない文字を含むため保存できません."},
    {"FolderWithoutACp932Form", {.folder = true, .dir = "/srv/☃"}, false, kRtx,
     "514", kNotWritten, kNotWritten,
     "フォルダ名 /srv/? はShift-JISで表せない文字を含むため保存できません."},
};

// Passes "no value" through, so that a key which must be missing is not confused with one stored
// empty.
std::optional<std::string> InCp932(const std::optional<std::string>& utf8) {
  if (!utf8) return std::nullopt;
  return Sjis(*utf8);
}

class SaveTest : public EditorTest, public ::testing::WithParamInterface<SaveCase> {};

// No settings file is written first, so a key found afterwards comes from this one click.
TEST_P(SaveTest, WritesEachKeyForTheControlsAndStopsAtTheFirstError) {
  const SaveCase& c = GetParam();
  auto form = OpenEditor();
  form->Show();
  Apply(*form, c.controls);

  // The responder set by the fixture records each box along with the file's bytes at that moment,
  // which lets the checks below compare the two.
  form->Button1->Click();

  EXPECT_EQ(Stored("SYSTEM", "DETECT"), InCp932(c.detect));
  EXPECT_EQ(Stored("SYSTEM", "SERVERPORT"), c.port);
  EXPECT_EQ(Stored("DIC", "DIR"), InCp932(c.dir));
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), c.autocpy);
  // The values are fixed and do not depend on where a window is. With the reset unticked none of
  // the four keys may appear.
  const auto pos_value = [&](const char* v) {
    return c.reset_written ? std::optional<std::string>(v) : std::nullopt;
  };
  EXPECT_EQ(Stored("POS", "T"), pos_value("0"));
  EXPECT_EQ(Stored("POS", "L"), pos_value("0"));
  EXPECT_EQ(Stored("POS", "H"), pos_value("200"));
  EXPECT_EQ(Stored("POS", "W"), pos_value("400"));
  EXPECT_EQ(Stored("DEBUG", "FLAG"), std::nullopt);

  // Success and failure alike give exactly one box. This has to stop the test, since the next line
  // reads the first element.
  ASSERT_EQ(boxes_.size(), 1u);
  const message_box::Shown& box = boxes_[0].box;
  EXPECT_EQ(box.caption, std::string(ringcfg_texts::kTitle));
  if (c.error.empty()) {
    EXPECT_EQ(box.text, Sjis("設定を保存しました！！"));
    EXPECT_EQ(box.icon, message_box::Icon::None);
    // Confirmed only once every key was in the file.
    EXPECT_EQ(boxes_[0].file_then, FileBytes());
  } else {
    EXPECT_EQ(box.text, Sjis(c.error));
    EXPECT_EQ(box.icon, message_box::Icon::Error);
  }

  // The dialog stays open with everything as it was, the check box included.
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->CheckBox1->Checked(), c.controls.reset);
  EXPECT_EQ(Shown(form->Edit4), c.controls.port);
  EXPECT_EQ(form->RadioButton7->Checked(), c.controls.typed_port);
}

INSTANTIATE_TEST_SUITE_P(Controls, SaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the whole file, because reading single keys would not show their order or a key too
// many.
TEST_F(EditorTest, AFirstSaveWritesTheKeysInTheirOrderAndSections) {
  auto form = OpenEditor();
  Apply(*form, {.reset = true, .router = 2, .folder = true, .dir = "/srv/マスター"});

  form->Button1->Click();

  EXPECT_EQ(FileBytes(), Sjis("[POS]\r\nT=0\r\nL=0\r\nH=200\r\nW=400\r\n"
                              "[SYSTEM]\r\nDETECT=InComing Call from\r\nSERVERPORT=514\r\n"
                              "[DIC]\r\nDIR=/srv/マスター\r\nAUTOCPY=0\r\n"));
}

TEST_F(EditorTest, ASaveReplacesItsKeysAndLeavesTheLoggersOthersAlone) {
  // Sections and keys stand in another order than a first save gives them, so the comparison below
  // also shows that values are replaced in place.
  WriteIni("[POS]\r\nT=120\r\nL=200\r\nH=180\r\nW=418\r\n[DIC]\r\nDIR=/old\r\nAUTOCPY=1\r\n"
           "[DEBUG]\r\nFLAG=1\r\n[SYSTEM]\r\nSERVERPORT=520\r\nDETECT=old phrase\r\n");
  auto form = OpenEditor();
  // The reset stays unticked, which keeps the stored POS values. No folder is chosen, so /old
  // gives way to an empty DIR, and $209 becomes 2 * 256 + 9 = 521.
  Apply(*form, {.router = 1, .typed_port = true, .port = "$209"});

  form->Button1->Click();

  EXPECT_EQ(FileBytes(), "[POS]\r\nT=120\r\nL=200\r\nH=180\r\nW=418\r\n[DIC]\r\nDIR=\r\nAUTOCPY=0\r\n"
                         "[DEBUG]\r\nFLAG=1\r\n[SYSTEM]\r\nSERVERPORT=521\r\n"
                         "DETECT=Detect call at bri1 from\r\n");
}

TEST_F(EditorTest, AWriteFailureNamesTheSettingsFileAndConfirmsNothing) {
  const std::string before = "[SYSTEM]\r\nDETECT=InComing Call from\r\n";
  WriteIni(before);
  auto form = OpenEditor();
  form->Show();
  Apply(*form, {.reset = true});
  // Set up only after the file is written and the editor is open, so that the save is what meets
  // the refusal.
  testing_support::WritesRefused refused(IniPath());

  form->Button1->Click();

  refused.Release();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].box.caption, std::string(ringcfg_texts::kTitle));
  EXPECT_EQ(boxes_[0].box.text,
            cp932::FromPath(std::filesystem::absolute(IniPath())) + Sjis(" に書き込めません (") +
                Sjis(testing_support::WritesRefused::ReasonWords()) + ").");
  EXPECT_EQ(boxes_[0].box.icon, message_box::Icon::Error);
  // Byte for byte as before: the failed save left no part of its keys behind.
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(form->Visible());
}

TEST_F(EditorTest, ACorrectedPortSavesTheRestAfterAPortError) {
  auto form = OpenEditor();
  Apply(*form, TypedPort("520 "));
  form->Button1->Click();
  // Makes sure the first click really stopped at the port; otherwise the second would prove
  // nothing.
  ASSERT_EQ(Stored("SYSTEM", "SERVERPORT"), std::nullopt);

  testing_support::EnterText(*form->Edit4, "520");
  form->Button1->Click();

  EXPECT_EQ(Stored("SYSTEM", "SERVERPORT"), "520");
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "0");
  // One box for the port error, then one for the confirmation, which is read next.
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].box.text, Sjis("設定を保存しました！！"));
}

// CP932 gives some characters two codes: 0xED40 and 0xFA5C are both 纊,
// 0x8790 and 0x81E0 both ≒. A value loaded and saved unedited keeps its
// bytes, whichever twin it used; an edited one is written from the text.
TEST_F(EditorTest, UneditedTextsKeepTheBytesTheyWereReadWith) {
  const std::string phrase = "Detect \xED\x40\x87\x90 from";
  // Holds both codes of 纊. Text alone cannot tell them apart, so writing it anew would give both
  // the same code; only the bytes first read can restore this value. The second byte of 0xFA5C is
  // also the ASCII backslash.
  const std::string folder = "/srv/\xFA\x5C\x81\xE0\xED\x40";
  WriteIni("[SYSTEM]\r\nDETECT=" + phrase + "\r\n[DIC]\r\nDIR=" + folder + "\r\n");
  auto form = OpenEditor();
  ASSERT_EQ(Shown(form->Edit1), "Detect 纊≒ from");

  // Nothing was entered, so both values must come from what was loaded.
  form->Button1->Click();

  EXPECT_EQ(Stored("SYSTEM", "DETECT"), phrase);
  EXPECT_EQ(Stored("DIC", "DIR"), folder);

  // Edited: the text's own CP932 form.
  testing_support::EnterText(*form->Edit1, Shown(form->Edit1) + "!");
  form->Button1->Click();
  const std::string edited = *Stored("SYSTEM", "DETECT");
  EXPECT_EQ(cp932::ToUtf8(edited), "Detect 纊≒ from!");
  // Same text, other bytes: at least one of the characters is now written with its other code.
  EXPECT_NE(edited, phrase + "!") << "the twins read came back unedited";
  // The folder was not edited, so it keeps its bytes through the second save too, although the
  // phrase beside it changed.
  EXPECT_EQ(Stored("DIC", "DIR"), folder);
}

// What a save leaves is what the next opening shows, by the stored text alone.
struct RoundTripCase {
  const char* name;
  ControlsState saved;
  // The choices expected on reopening, which may differ from those saved: a typed phrase equal to
  // the first router's comes back as choice 1, a typed 514 as the default port, and an empty
  // folder as no folder.
  int router;
  bool typed_port;
  bool folder;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// RoundTripCase.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Strips blanks only, at both ends; a text of nothing but blanks gives an empty one. For " 520"
// first is 1 and the last digit is at 3, so 3 - 1 + 1 = 3 characters remain.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class RoundTripTest : public EditorTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, TheNextOpeningChoosesByTheStoredValues) {
  const RoundTripCase& c = GetParam();
  {
    // The block destroys the first dialog before the second opens, so only the file carries the
    // settings over.
    auto form = OpenEditor();
    Apply(*form, c.saved);
    form->Button1->Click();
  }
  auto reopened = OpenEditor();
  EXPECT_EQ(reopened->RadioButton1->Checked(), c.router == 1);
  EXPECT_EQ(reopened->RadioButton2->Checked(), c.router == 2);
  EXPECT_EQ(reopened->RadioButton3->Checked(), c.router == 3);
  EXPECT_EQ(reopened->RadioButton7->Checked(), c.typed_port);
  EXPECT_EQ(reopened->RadioButton5->Checked(), c.folder);
  // Trimming is enough because the typed ports here are decimal. One typed in hexadecimal would
  // come back as its decimal number.
  EXPECT_EQ(Shown(reopened->Edit4), c.typed_port ? Trimmed(c.saved.port) : std::string());
  // Stays unticked even in the case that saved with the reset ticked and so left the POS keys in
  // the file.
  EXPECT_FALSE(reopened->CheckBox1->Checked());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"TypedRtx1000Phrase", {.router = 3, .phrase = "Detect call at bri1 from"},
                      1, false, false},
        RoundTripCase{"TypedRt56vPhraseInOtherCase", {.router = 3, .phrase = "incoming call from"},
                      3, false, false},
        RoundTripCase{"Typed514", TypedPort("514"), 1, false, false},
        RoundTripCase{"Typed520", TypedPort(" 520"), 1, true, false},
        RoundTripCase{"EmptyFolder", {.reset = true, .folder = true}, 1, false, false},
        RoundTripCase{"Folder", {.folder = true, .dir = "/srv/teldic"}, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
