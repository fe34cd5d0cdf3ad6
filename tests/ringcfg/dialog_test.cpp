// The dialog itself: its controls as designed, keys that press nothing,
// closing without saving, and the folder chooser.

#include "controls_state.h"
#include "editor_fixture.h"

#include "platform/cp932.h"
#include "support/designed_place.h"

#include <cstdlib>
#include <initializer_list>

namespace {

using testing_support::Key;
using testing_support::PressKey;
using testing_support::Sjis;

// One control as designed. The bounds are left, top, width and height within the parent, not the
// window: Edit2 has top 72 although its GroupBox2 starts at 136. The caption is UTF-8 and is
// converted before it is compared; for an edit box it stands for the text.
struct ControlRow {
  const char* name;
  TControl* control;
  const TWinControl* parent;
  TRect bounds;
  const char* caption;
  bool checked;  // radio buttons and the check box: selected as designed
};

// The rows borrow the form's control pointers, so a table must not be used after its form is
// destroyed.
std::vector<ControlRow> ControlTable(const TForm1& f) {
  return {
      {"GroupBox1", f.GroupBox1, &f, {8, 8, 385, 121}, "取得するSYSLOGのタイプは？", false},
      {"RadioButton1", f.RadioButton1, f.GroupBox1, {24, 16, 313, 17}, "YAMAHA RTX1000シリーズ", true},
      {"RadioButton2", f.RadioButton2, f.GroupBox1, {24, 40, 241, 17}, "YAMAHA RT56vシリーズ", false},
      {"RadioButton3", f.RadioButton3, f.GroupBox1, {24, 64, 329, 17}, "その他(下記入力)", false},
      {"Edit1", f.Edit1, f.GroupBox1, {48, 88, 329, 20}, "", false},
      {"GroupBox5", f.GroupBox5, &f, {400, 8, 153, 121}, "モニタするUDPポート番号", false},
      {"RadioButton6", f.RadioButton6, f.GroupBox5, {16, 32, 113, 17}, "デフォルト(514)", true},
      {"RadioButton7", f.RadioButton7, f.GroupBox5, {16, 64, 113, 17}, "指定", false},
      {"Edit4", f.Edit4, f.GroupBox5, {40, 88, 65, 20}, "", false},
      {"GroupBox2", f.GroupBox2, &f, {8, 136, 545, 105}, "マスター電話帳データのフォルダ", false},
      {"RadioButton4", f.RadioButton4, f.GroupBox2, {24, 24, 337, 17}, "マスター電話帳データは使用しない", true},
      {"RadioButton5", f.RadioButton5, f.GroupBox2, {24, 48, 105, 17}, "フォルダ指定", false},
      {"Edit2", f.Edit2, f.GroupBox2, {48, 72, 441, 20}, "", false},
      {"Button3", f.Button3, f.GroupBox2, {496, 72, 41, 20}, "選択", false},
      {"GroupBox3", f.GroupBox3, &f, {8, 248, 385, 73}, "表示位置初期化", false},
      {"CheckBox1", f.CheckBox1, f.GroupBox3, {24, 24, 177, 17}, "表示位置の初期化をします", false},
      {"Label1", f.Label1, f.GroupBox3, {40, 48, 326, 12},
       "デスクトップ画面の外へ一覧表を移動してしまった時にチェック！", false},
      {"Label3", f.Label3, &f, {8, 408, 244, 12}, "Yobelo設定プログラム Ver 1.00 (2005/06/10)", false},
      {"Button1", f.Button1, &f, {104, 432, 75, 25}, "設定保存", false},
      {"Button2", f.Button2, &f, {384, 432, 75, 25}, "終了", false},
  };
}

// A control's caption or, for an edit box, its text, as the toolkit shows it.
std::string CaptionOf(const TControl* control) {
  if (auto* box = dynamic_cast<const TGroupBox*>(control)) return box->Caption();
  if (auto* button = dynamic_cast<const TButton*>(control)) return button->Caption();
  if (auto* radio = dynamic_cast<const TRadioButton*>(control)) return radio->Caption();
  if (auto* check = dynamic_cast<const TCheckBox*>(control)) return check->Caption();
  if (auto* label = dynamic_cast<const TLabel*>(control)) return label->Caption();
  if (auto* edit = dynamic_cast<const TEdit*>(control)) return edit->TextLossy();
  // No row expects this text, so a control of a type not handled above fails the caption check
  // instead of passing unnoticed.
  return "<no caption>";
}

// Whether a radio button or the check box is selected; false for the rest.
bool CheckedOf(const TControl* control) {
  if (auto* radio = dynamic_cast<const TRadioButton*>(control)) return radio->Checked();
  if (auto* check = dynamic_cast<const TCheckBox*>(control)) return check->Checked();
  return false;
}

TEST_F(EditorTest, EveryControlStandsWhereDesignedWithItsCaptionAndState) {
  auto form = OpenEditor();
  for (const ControlRow& row : ControlTable(*form)) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.control->Parent(), row.parent);
    EXPECT_TRUE(testing_support::StandsAtDesignedPlace(*row.control, row.bounds));
    EXPECT_EQ(CaptionOf(row.control), Sjis(row.caption));
    EXPECT_EQ(CheckedOf(row.control), row.checked);
    EXPECT_TRUE(row.control->Enabled());
    EXPECT_EQ(testing_support::FontHeight(*row.control), 12);
  }
}

TEST_F(EditorTest, TheWindowHasItsCaptionAndItsDesignedClientSize) {
  auto form = OpenEditor();
  EXPECT_EQ(form->Caption(), Sjis("Yobelo設定プログラム"));
  EXPECT_EQ(testing_support::FontHeight(*form), 12);
  const testing_support::ClientSize client = testing_support::ClientSizeOf(*form);
  EXPECT_EQ(client.Width, 560);
  EXPECT_EQ(client.Height, 463);
  // The buttons at the bottom lie inside the client area.
  const TRect end_button = form->Button2->Bounds();
  // Button2 is designed at {384, 432, 75, 25}: its bottom edge is 432 + 25 = 457 and its right
  // edge 384 + 75 = 459. Button1 has the same top and height and stands further left, so checking
  // Button2 covers both.
  EXPECT_LE(end_button.Top + end_button.Height, 463);
  EXPECT_LE(end_button.Left + end_button.Width, 560);
}

TEST_F(EditorTest, TheLabelsShowTheirWholeTextWithinTheirDesignedWidth) {
  auto form = OpenEditor();
  for (const TLabel* label : {form->Label1, form->Label3}) {
    // Captions hold CP932 bytes; they are converted so that a failure message is readable as
    // UTF-8.
    SCOPED_TRACE(cp932::ToUtf8(label->Caption()));
    EXPECT_TRUE(testing_support::TextFitsWidth(*label));
  }
}

TEST_F(EditorTest, TheWindowOpensCentredOnTheScreenEveryTime) {
  auto form = OpenEditor();
  const TPoint centre = testing_support::ScreenCentre();
  for (TPoint elsewhere : {TPoint{0, 0}, TPoint{17, 33}}) {
    // The window is first moved away, so a Show that merely kept the last position would fail.
    testing_support::DragFrameTo(*form, elsewhere);
    form->Show();
    const TRect frame = form->Bounds();
    // Adds the horizontal and vertical distances between the centre of the frame and that of the
    // screen. The 2 pixels allow for integer halving: a frame 561 wide has its half taken as 280,
    // losing half a pixel.
    EXPECT_LE(std::abs(frame.Left + frame.Width / 2 - centre.X) + std::abs(frame.Top + frame.Height / 2 - centre.Y), 2)
        << "opened at " << frame.Left << "," << frame.Top;
    // Hidden again so that the Show of the next pass is a new opening, not a call on a visible
    // window.
    form->Hide();
  }
}

TEST_F(EditorTest, TabGoesThroughTheControlsInTheDesignedOrder) {
  auto form = OpenEditor();
  form->Show();
  const TForm1& f = *form;
  // The order follows the groups, not the layout: Button1 and Button2 at the bottom come before
  // GroupBox2, and GroupBox5 at the upper right comes last.
  const std::vector<const TControl*> designed = {
      f.RadioButton1, f.RadioButton2, f.RadioButton3, f.Edit1,     f.Button1,
      f.Button2,      f.RadioButton4, f.RadioButton5, f.Edit2,     f.Button3,
      f.CheckBox1,    f.RadioButton6, f.RadioButton7, f.Edit4};
  std::vector<const TControl*> expected;
  for (const TControl* control : designed) {
    const auto* radio = dynamic_cast<const TRadioButton*>(control);
    // Some toolkits let Tab stop only at the selected radio button of a group. There RadioButton2,
    // 3, 5 and 7 drop out, as 1, 4 and 6 are selected on opening, and 10 of the 14 controls
    // remain. For a control that is no radio button the cast gives null and it is kept.
    if (!radio || radio->Checked() || testing_support::TabStopsOnUncheckedRadioButtons()) expected.push_back(control);
  }
  EXPECT_EQ(testing_support::TabOrder(*f.RadioButton1), expected);
}

TEST_F(EditorTest, NeitherPushButtonIsDefaultSoEnterAndEscapePressNothing) {
  auto form = OpenEditor();
  form->Show();
  for (const TButton* button : {form->Button1, form->Button2, form->Button3}) {
    SCOPED_TRACE(cp932::ToUtf8(button->Caption()));
    EXPECT_FALSE(testing_support::IsDefaultButton(*button));
  }
  // The list type is spelled out because the elements are pointers to different classes. The keys
  // also go to the focused buttons themselves: a press of Button1 would write the file and one of
  // Button2 would close the window, which the checks after the loop would show.
  for (TControl* target : std::initializer_list<TControl*>{form->Edit4, form->Button1, form->Button2, form.get()}) {
    for (Key key : {Key::Enter, Key::Escape}) PressKey(*target, key);
  }
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(FileBytes(), "<none>");
}

TEST_F(EditorTest, EachGroupBoxHoldsOneChoiceOfItsOwn) {
  auto form = OpenEditor();
  form->RadioButton3->SetChecked(true);
  form->RadioButton7->SetChecked(true);
  form->RadioButton5->SetChecked(true);
  EXPECT_FALSE(form->RadioButton1->Checked());
  EXPECT_FALSE(form->RadioButton2->Checked());
  EXPECT_TRUE(form->RadioButton3->Checked());
  EXPECT_FALSE(form->RadioButton6->Checked());
  EXPECT_TRUE(form->RadioButton7->Checked());
  EXPECT_FALSE(form->RadioButton4->Checked());
  EXPECT_TRUE(form->RadioButton5->Checked());

  // A second choice in GroupBox1 must release RadioButton3 and leave the choices made in the other
  // two groups alone.
  form->RadioButton2->SetChecked(true);
  EXPECT_TRUE(form->RadioButton2->Checked());
  EXPECT_FALSE(form->RadioButton3->Checked());
  EXPECT_TRUE(form->RadioButton7->Checked());
  EXPECT_TRUE(form->RadioButton5->Checked());
}

TEST_F(EditorTest, TypingIntoAnEditBoxSelectsNothingAndNoBoxIsFiltered) {
  auto form = OpenEditor();
  const std::string long_text(300, 'w');
  for (TEdit* edit : {form->Edit1, form->Edit4, form->Edit2}) {
    // The same mix of letters, digits and signs goes into all three boxes, so the port box Edit4
    // is shown to accept more than digits. The 300 characters that follow would reveal a length
    // limit.
    testing_support::TypeText(*edit, "a5 -$");
    EXPECT_EQ(Shown(edit), "a5 -$");
    testing_support::EnterText(*edit, long_text);
    EXPECT_EQ(Shown(edit), long_text);
    EXPECT_TRUE(edit->Enabled());
  }
  EXPECT_TRUE(form->RadioButton1->Checked());
  EXPECT_TRUE(form->RadioButton6->Checked());
  EXPECT_TRUE(form->RadioButton4->Checked());
  EXPECT_FALSE(form->CheckBox1->Checked());
}

TEST_F(EditorTest, TheEndButtonAndTheCloseBoxCloseWithoutSaving) {
  WriteIni("[SYSTEM]\r\nSERVERPORT=520\r\n");
  for (bool by_button : {true, false}) {
    SCOPED_TRACE(by_button ? "Button2" : "close box");
    auto form = OpenEditor();
    form->Show();
    // Makes the dialog differ from the file, so that a save would show: the fields left at their
    // defaults select RadioButton6 and empty Edit4, while the file holds port 520.
    Apply(*form, {.reset = true, .router = 2});
    if (by_button) {
      form->Button2->Click();
    } else {
      form->Close();
    }
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(FileBytes(), "[SYSTEM]\r\nSERVERPORT=520\r\n");
    EXPECT_TRUE(boxes_.empty());
  }
  // Closing the dialog ends the program, each time.
  EXPECT_EQ(end_requests_, 2);
}

TEST_F(EditorTest, CancellingTheFolderChooserSelectsTheFolderChoiceWithNoFolder) {
  WriteIni("[DIC]\r\nDIR=/srv/teldic\r\n");
  auto form = OpenEditor();
  // The DIR in the file makes the editor open with RadioButton5 selected and the folder shown in
  // Edit2. Selecting RadioButton4 first means that only the Button3 click can bring RadioButton5
  // back, and the empty Edit2 at the end shows that cancelling cleared the loaded folder.
  form->RadioButton4->SetChecked(true);
  folder_answer_ = std::nullopt;

  form->Button3->Click();

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].owner, form.get());
  EXPECT_EQ(requests_[0].prompt, Sjis("フォルダを選択してください"));
  EXPECT_TRUE(form->RadioButton5->Checked());
  EXPECT_FALSE(form->RadioButton4->Checked());
  EXPECT_EQ(Shown(form->Edit2), "");
}

TEST_F(EditorTest, AChosenFolderReplacesTheFolderTextAndIsSaved) {
  auto form = OpenEditor();
  testing_support::EnterText(*form->Edit2, "/old");
  // The chooser answers in UTF-8 and the edit box shows it unchanged, while the file receives the
  // CP932 bytes, hence the Sjis in the check of DIR below.
  folder_answer_ = "/srv/マスター電話帳";

  form->Button3->Click();
  form->Button1->Click();

  EXPECT_TRUE(form->RadioButton5->Checked());
  EXPECT_EQ(Shown(form->Edit2), "/srv/マスター電話帳");
  EXPECT_EQ(Stored("DIC", "DIR"), Sjis("/srv/マスター電話帳"));
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "0");
}

TEST_F(EditorTest, AChosenFolderWithoutACp932FormIsRefusedOnSave) {
  // AUTOCPY starts at 1 because a successful save of a folder writes 0, so a 1 found afterwards
  // proves that the key was not touched.
  WriteIni("[DIC]\r\nDIR=/srv/teldic\r\nAUTOCPY=1\r\n");
  auto form = OpenEditor();
  folder_answer_ = "/home/한국어";

  form->Button3->Click();
  form->Button1->Click();

  EXPECT_EQ(Shown(form->Edit2), "/home/한국어");
  ASSERT_EQ(boxes_.size(), 1u);
  // The edit box keeps the three Hangul characters, but the message itself is CP932, so each of
  // them appears there as a question mark.
  EXPECT_EQ(boxes_[0].box.text,
            Sjis("フォルダ名 /home/??? はShift-JISで表せない文字を含むため保存できません."));
  EXPECT_EQ(boxes_[0].box.icon, message_box::Icon::Error);
  // The steps before the folder are written; the folder and AUTOCPY stay as they were.
  EXPECT_EQ(Stored("SYSTEM", "DETECT"), "Detect call at bri1 from");
  // The file had no SYSTEM section, so finding the values of RadioButton1 and RadioButton6 there
  // shows that the save goes step by step and does not undo earlier steps when a later one is
  // refused.
  EXPECT_EQ(Stored("SYSTEM", "SERVERPORT"), "514");
  EXPECT_EQ(Stored("DIC", "DIR"), "/srv/teldic");
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "1");
}

}  // namespace
