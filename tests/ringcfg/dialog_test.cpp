// The dialog itself: its controls as designed, keys that press nothing,
// closing without saving, and the folder chooser.

#include "controls_state.h"
#include "editor_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

using testing_support::QtWidget;
using testing_support::Sjis;

struct ControlRow {
  const char* name;
  TControl* control;
  const TWinControl* parent;
  TRect bounds;
  const char* caption;
  bool checked;  // radio buttons and the check box: selected as designed
};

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

// A control's caption as Qt shows it.
QString CaptionOf(const QWidget* w) {
  if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  return "<no caption>";
}

TEST_F(EditorTest, EveryControlStandsWhereDesignedWithItsCaptionAndState) {
  auto form = OpenEditor();
  for (const ControlRow& row : ControlTable(*form)) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.control->Parent(), row.parent);
    EXPECT_EQ(row.control->Bounds(), row.bounds);
    const QWidget* w = QtWidget(row.control);
    EXPECT_EQ(CaptionOf(w), QString::fromUtf8(row.caption));
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
      EXPECT_EQ(button->isChecked(), row.checked);
    }
    EXPECT_TRUE(row.control->Enabled());
    EXPECT_EQ(w->font().pixelSize(), 12);
  }
}

TEST_F(EditorTest, TheWindowIsAFixedDialogWithOnlyACloseBox) {
  auto form = OpenEditor();
  EXPECT_EQ(form->Caption(), Sjis("Yobelo設定プログラム"));
  const QWidget& window = *QtWidget(form.get());
  EXPECT_EQ(window.size(), QSize(560, 463));
  EXPECT_EQ(window.minimumSize(), QSize(560, 463));
  EXPECT_EQ(window.maximumSize(), QSize(560, 463));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(window.font().families().contains(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_EQ(window.font().pixelSize(), 12);
}

TEST_F(EditorTest, TheLabelsShowTheirWholeTextWithinTheirDesignedWidth) {
  auto form = OpenEditor();
  for (const TLabel* control : {form->Label1, form->Label3}) {
    const QLabel* label = QtWidget<QLabel>(control);
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
}

TEST_F(EditorTest, TheWindowOpensCentredOnTheScreenEveryTime) {
  auto form = OpenEditor();
  QWidget& window = *QtWidget(form.get());
  const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
  for (QPoint elsewhere : {QPoint(0, 0), QPoint(17, 33)}) {
    window.move(elsewhere);
    form->Show();
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2)
        << "opened at " << window.frameGeometry().x() << "," << window.frameGeometry().y();
    form->Hide();
  }
}

TEST_F(EditorTest, TabGoesThroughTheControlsInTheDesignedOrder) {
  auto form = OpenEditor();
  const TForm1& f = *form;
  const std::vector<const TControl*> expected = {
      f.RadioButton1, f.RadioButton2, f.RadioButton3, f.Edit1,     f.Button1,
      f.Button2,      f.RadioButton4, f.RadioButton5, f.Edit2,     f.Button3,
      f.CheckBox1,    f.RadioButton6, f.RadioButton7, f.Edit4};
  std::vector<const TControl*> order;
  QWidget* first = QtWidget(f.RadioButton1);
  QWidget* w = first;
  do {
    const TControl* control = TControl::Impl::Of(w);
    if ((w->focusPolicy() & Qt::TabFocus) && control) order.push_back(control);
    w = w->nextInFocusChain();
  } while (w != first && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

TEST_F(EditorTest, NeitherPushButtonIsDefaultSoEnterAndEscapePressNothing) {
  auto form = OpenEditor();
  form->Show();
  for (const TButton* control : {form->Button1, form->Button2, form->Button3}) {
    const QPushButton* button = QtWidget<QPushButton>(control);
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  for (QWidget* target : {QtWidget(form->Edit4), QtWidget(form->Button1), QtWidget(form->Button2),
                          QtWidget(form.get())}) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
    }
  }
  QApplication::processEvents();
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

  form->RadioButton2->SetChecked(true);
  EXPECT_TRUE(form->RadioButton2->Checked());
  EXPECT_FALSE(form->RadioButton3->Checked());
  EXPECT_TRUE(form->RadioButton7->Checked());
  EXPECT_TRUE(form->RadioButton5->Checked());
}

TEST_F(EditorTest, TypingIntoAnEditBoxSelectsNothingAndNoBoxIsFiltered) {
  auto form = OpenEditor();
  const QString long_text(300, QChar('w'));
  for (const TEdit* control : {form->Edit1, form->Edit4, form->Edit2}) {
    QLineEdit* edit = Box(control);
    for (QChar c : QStringLiteral("a5 -$")) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("a5 -$"));
    edit->setText(long_text);
    EXPECT_EQ(edit->text(), long_text);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());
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
  form->RadioButton4->SetChecked(true);
  folder_answer_ = std::nullopt;

  form->Button3->Click();

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].owner, form.get());
  EXPECT_EQ(requests_[0].prompt, Sjis("フォルダを選択してください"));
  EXPECT_TRUE(form->RadioButton5->Checked());
  EXPECT_FALSE(form->RadioButton4->Checked());
  EXPECT_EQ(Box(form->Edit2)->text(), "");
}

TEST_F(EditorTest, AChosenFolderReplacesTheFolderTextAndIsSaved) {
  auto form = OpenEditor();
  Box(form->Edit2)->setText("/old");
  folder_answer_ = QStringLiteral("/srv/マスター電話帳");

  form->Button3->Click();
  form->Button1->Click();

  EXPECT_TRUE(form->RadioButton5->Checked());
  EXPECT_EQ(Box(form->Edit2)->text(), QStringLiteral("/srv/マスター電話帳"));
  EXPECT_EQ(Stored("DIC", "DIR"), Sjis("/srv/マスター電話帳"));
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "0");
}

TEST_F(EditorTest, AChosenFolderWithoutACp932FormIsRefusedOnSave) {
  WriteIni("[DIC]\r\nDIR=/srv/teldic\r\nAUTOCPY=1\r\n");
  auto form = OpenEditor();
  folder_answer_ = QStringLiteral("/home/한국어");

  form->Button3->Click();
  form->Button1->Click();

  EXPECT_EQ(Box(form->Edit2)->text(), QStringLiteral("/home/한국어"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].box.text,
            Sjis("フォルダ名 /home/??? はShift-JISで表せない文字を含むため保存できません."));
  EXPECT_EQ(boxes_[0].box.icon, message_box::Icon::Error);
  // The steps before the folder are written; the folder and AUTOCPY stay as they were.
  EXPECT_EQ(Stored("SYSTEM", "DETECT"), "Detect call at bri1 from");
  EXPECT_EQ(Stored("SYSTEM", "SERVERPORT"), "514");
  EXPECT_EQ(Stored("DIC", "DIR"), "/srv/teldic");
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "1");
}

TEST(EditorTexts, EachStoredTextIsItsJapaneseInCp932) {
  EXPECT_EQ(ringcfg_texts::kTitle, Sjis("Yobelo設定プログラム"));
  EXPECT_EQ(ringcfg_texts::kSaved, Sjis("設定を保存しました！！"));
  EXPECT_EQ(ringcfg_texts::kFolderName, Sjis("フォルダ名"));
  EXPECT_EQ(ringcfg_texts::kDetectPhrase, Sjis("検出フレーズ"));
  EXPECT_EQ(ringcfg_texts::kNotShiftJisTail, Sjis("はShift-JISで表せない文字を含むため保存できません"));
  // The captions, each against its Japanese form.
  const std::pair<std::string_view, const char*> captions[] = {
      {ringcfg_texts::kRouterGroup, "取得するSYSLOGのタイプは？"},
      {ringcfg_texts::kRtx1000, "YAMAHA RTX1000シリーズ"},
      {ringcfg_texts::kRt56v, "YAMAHA RT56vシリーズ"},
      {ringcfg_texts::kOtherPhrase, "その他(下記入力)"},
      {ringcfg_texts::kPortGroup, "モニタするUDPポート番号"},
      {ringcfg_texts::kDefaultPort, "デフォルト(514)"},
      {ringcfg_texts::kTypedPort, "指定"},
      {ringcfg_texts::kFolderGroup, "マスター電話帳データのフォルダ"},
      {ringcfg_texts::kNoMasterFolder, "マスター電話帳データは使用しない"},
      {ringcfg_texts::kMasterFolder, "フォルダ指定"},
      {ringcfg_texts::kChooseButton, "選択"},
      {ringcfg_texts::kResetGroup, "表示位置初期化"},
      {ringcfg_texts::kResetBox, "表示位置の初期化をします"},
      {ringcfg_texts::kResetNote, "デスクトップ画面の外へ一覧表を移動してしまった時にチェック！"},
      {ringcfg_texts::kVersionLine, "Yobelo設定プログラム Ver 1.00 (2005/06/10)"},
      {ringcfg_texts::kSaveButton, "設定保存"},
      {ringcfg_texts::kEndButton, "終了"},
      {ringcfg_texts::kFolderPrompt, "フォルダを選択してください"},
  };
  for (const auto& [text, japanese] : captions) EXPECT_EQ(text, Sjis(japanese)) << japanese;
}

}  // namespace
