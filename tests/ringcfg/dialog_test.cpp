// The dialog itself: its controls as designed, keys that press nothing,
// closing without saving, and the folder chooser.

#include "controls_state.h"
#include "editor_fixture.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

using testing_support::Sjis;

struct ControlRow {
  const char* name;
  const char* parent;
  QRect geometry;
  QString caption;
  bool checked;  // radio buttons and the check box: selected as designed
};

const ControlRow kControlTable[] = {
    {"GroupBox1", "Form1", {8, 8, 385, 121}, QStringLiteral("取得するSYSLOGのタイプは？"), false},
    {"RadioButton1", "GroupBox1", {24, 16, 313, 17}, QStringLiteral("YAMAHA RTX1000シリーズ"), true},
    {"RadioButton2", "GroupBox1", {24, 40, 241, 17}, QStringLiteral("YAMAHA RT56vシリーズ"), false},
    {"RadioButton3", "GroupBox1", {24, 64, 329, 17}, QStringLiteral("その他(下記入力)"), false},
    {"Edit1", "GroupBox1", {48, 88, 329, 20}, "", false},
    {"GroupBox5", "Form1", {400, 8, 153, 121}, QStringLiteral("モニタするUDPポート番号"), false},
    {"RadioButton6", "GroupBox5", {16, 32, 113, 17}, QStringLiteral("デフォルト(514)"), true},
    {"RadioButton7", "GroupBox5", {16, 64, 113, 17}, QStringLiteral("指定"), false},
    {"Edit4", "GroupBox5", {40, 88, 65, 20}, "", false},
    {"GroupBox2", "Form1", {8, 136, 545, 105}, QStringLiteral("マスター電話帳データのフォルダ"), false},
    {"RadioButton4", "GroupBox2", {24, 24, 337, 17}, QStringLiteral("マスター電話帳データは使用しない"), true},
    {"RadioButton5", "GroupBox2", {24, 48, 105, 17}, QStringLiteral("フォルダ指定"), false},
    {"Edit2", "GroupBox2", {48, 72, 441, 20}, "", false},
    {"Button3", "GroupBox2", {496, 72, 41, 20}, QStringLiteral("選択"), false},
    {"GroupBox3", "Form1", {8, 248, 385, 73}, QStringLiteral("表示位置初期化"), false},
    {"CheckBox1", "GroupBox3", {24, 24, 177, 17}, QStringLiteral("表示位置の初期化をします"), false},
    {"Label1", "GroupBox3", {40, 48, 326, 12},
     QStringLiteral("デスクトップ画面の外へ一覧表を移動してしまった時にチェック！"), false},
    {"Label3", "Form1", {8, 408, 244, 12},
     QStringLiteral("Yobelo設定プログラム Ver 1.00 (2005/06/10)"), false},
    {"Button1", "Form1", {104, 432, 75, 25}, QStringLiteral("設定保存"), false},
    {"Button2", "Form1", {384, 432, 75, 25}, QStringLiteral("終了"), false},
};

QString CaptionOf(const QWidget* w) {
  if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  return "<no caption>";
}

TEST_F(EditorTest, EveryControlStandsWhereDesignedWithItsCaptionAndState) {
  auto form = OpenEditor();
  for (const ControlRow& row : kControlTable) {
    SCOPED_TRACE(row.name);
    auto* w = form->findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
    EXPECT_EQ(w->geometry(), row.geometry);
    EXPECT_EQ(CaptionOf(w), row.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->isChecked(), row.checked);
    }
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->font().pixelSize(), 12);
  }
  // The members are the controls of those names.
  EXPECT_EQ(form->Edit4, form->findChild<QLineEdit*>("Edit4"));
  EXPECT_EQ(form->Button3, form->findChild<QPushButton*>("Button3"));
}

TEST_F(EditorTest, TheWindowIsAFixedDialogWithOnlyACloseBox) {
  auto form = OpenEditor();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Yobelo設定プログラム"));
  EXPECT_EQ(form->size(), QSize(560, 463));
  EXPECT_EQ(form->minimumSize(), QSize(560, 463));
  EXPECT_EQ(form->maximumSize(), QSize(560, 463));
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(form->font().families().contains(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_EQ(form->font().pixelSize(), 12);
}

TEST_F(EditorTest, TheLabelsShowTheirWholeTextWithinTheirDesignedWidth) {
  auto form = OpenEditor();
  for (QLabel* label : {form->Label1, form->Label3}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
}

TEST_F(EditorTest, TheWindowOpensCentredOnTheScreenEveryTime) {
  auto form = OpenEditor();
  const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
  for (QPoint elsewhere : {QPoint(0, 0), QPoint(17, 33)}) {
    form->move(elsewhere);
    form->show();
    EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2)
        << "opened at " << form->frameGeometry().x() << "," << form->frameGeometry().y();
    form->hide();
  }
}

TEST_F(EditorTest, TabGoesThroughTheControlsInTheDesignedOrder) {
  auto form = OpenEditor();
  const std::vector<QString> expected = {
      "RadioButton1", "RadioButton2", "RadioButton3", "Edit1", "Button1", "Button2",
      "RadioButton4", "RadioButton5", "Edit2",        "Button3", "CheckBox1",
      "RadioButton6", "RadioButton7", "Edit4"};
  std::vector<QString> order;
  QWidget* w = form->RadioButton1;
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) {
      order.push_back(w->objectName());
    }
    w = w->nextInFocusChain();
  } while (w != form->RadioButton1 && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

TEST_F(EditorTest, NeitherPushButtonIsDefaultSoEnterAndEscapePressNothing) {
  auto form = OpenEditor();
  form->show();
  for (QPushButton* button : {form->Button1, form->Button2, form->Button3}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  for (QWidget* target : {static_cast<QWidget*>(form->Edit4), static_cast<QWidget*>(form->Button1),
                          static_cast<QWidget*>(form->Button2), static_cast<QWidget*>(form.get())}) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
    }
  }
  QApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(FileBytes(), "<none>");
}

TEST_F(EditorTest, EachGroupBoxHoldsOneChoiceOfItsOwn) {
  auto form = OpenEditor();
  form->RadioButton3->click();
  form->RadioButton7->click();
  form->RadioButton5->click();
  EXPECT_FALSE(form->RadioButton1->isChecked());
  EXPECT_FALSE(form->RadioButton2->isChecked());
  EXPECT_TRUE(form->RadioButton3->isChecked());
  EXPECT_FALSE(form->RadioButton6->isChecked());
  EXPECT_TRUE(form->RadioButton7->isChecked());
  EXPECT_FALSE(form->RadioButton4->isChecked());
  EXPECT_TRUE(form->RadioButton5->isChecked());

  form->RadioButton2->click();
  EXPECT_TRUE(form->RadioButton2->isChecked());
  EXPECT_FALSE(form->RadioButton3->isChecked());
  EXPECT_TRUE(form->RadioButton7->isChecked());
  EXPECT_TRUE(form->RadioButton5->isChecked());
}

TEST_F(EditorTest, TypingIntoAnEditBoxSelectsNothingAndNoBoxIsFiltered) {
  auto form = OpenEditor();
  const QString long_text(300, QChar('w'));
  for (QLineEdit* edit : {form->Edit1, form->Edit4, form->Edit2}) {
    SCOPED_TRACE(edit->objectName().toStdString());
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
  EXPECT_TRUE(form->RadioButton1->isChecked());
  EXPECT_TRUE(form->RadioButton6->isChecked());
  EXPECT_TRUE(form->RadioButton4->isChecked());
  EXPECT_FALSE(form->CheckBox1->isChecked());
}

TEST_F(EditorTest, TheEndButtonAndTheCloseBoxCloseWithoutSaving) {
  WriteIni("[SYSTEM]\r\nSERVERPORT=520\r\n");
  for (bool by_button : {true, false}) {
    SCOPED_TRACE(by_button ? "Button2" : "close box");
    auto form = OpenEditor();
    form->show();
    Apply(*form, {.reset = true, .router = 2});
    if (by_button) {
      form->Button2->click();
    } else {
      form->close();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileBytes(), "[SYSTEM]\r\nSERVERPORT=520\r\n");
    EXPECT_TRUE(boxes_.empty());
  }
}

TEST_F(EditorTest, CancellingTheFolderChooserSelectsTheFolderChoiceWithNoFolder) {
  WriteIni("[DIC]\r\nDIR=/srv/teldic\r\n");
  auto form = OpenEditor();
  form->RadioButton4->setChecked(true);
  folder_answer_ = std::nullopt;

  form->Button3->click();

  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].owner, form.get());
  EXPECT_EQ(requests_[0].prompt, QStringLiteral("フォルダを選択してください"));
  EXPECT_EQ(requests_[0].start_dir, QDir::homePath());
  EXPECT_TRUE(form->RadioButton5->isChecked());
  EXPECT_FALSE(form->RadioButton4->isChecked());
  EXPECT_EQ(form->Edit2->text(), "");
}

TEST_F(EditorTest, AChosenFolderReplacesTheFolderTextAndIsSaved) {
  auto form = OpenEditor();
  form->Edit2->setText("/old");
  folder_answer_ = QStringLiteral("/srv/マスター電話帳");

  form->Button3->click();
  form->Button1->click();

  EXPECT_TRUE(form->RadioButton5->isChecked());
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("/srv/マスター電話帳"));
  EXPECT_EQ(Stored("DIC", "DIR"), Sjis("/srv/マスター電話帳"));
  EXPECT_EQ(Stored("DIC", "AUTOCPY"), "0");
}

TEST_F(EditorTest, AChosenFolderWithoutACp932FormIsRefusedOnSave) {
  WriteIni("[DIC]\r\nDIR=/srv/teldic\r\nAUTOCPY=1\r\n");
  auto form = OpenEditor();
  folder_answer_ = QStringLiteral("/home/한국어");

  form->Button3->click();
  form->Button1->click();

  EXPECT_EQ(form->Edit2->text(), QStringLiteral("/home/한국어"));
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
}

}  // namespace
