#include "ringcfg/Unit1.h"

#include "common/settings.h"
#include "platform/cp932.h"
#include "platform/forms/error_report.h"
#include "platform/label_fit.h"
#include "platform/forms/message_box.h"
#include "platform/qt_text.h"
#include "platform/window_frame.h"
#include "ringcfg/port_text.h"
#include "ringcfg/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 463;
constexpr std::int32_t kDefaultPort = 514;

TForm1::FolderChooser& InstalledFolderChooser() {
  static TForm1::FolderChooser chooser;
  return chooser;
}

std::optional<QString> AskToolkitForFolder(const TForm1::FolderRequest& request) {
  QString chosen = QFileDialog::getExistingDirectory(request.owner, request.prompt,
                                                     request.start_dir,
                                                     QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(chosen);
}

// Creates a control on `parent` at its designed place. The object name is the
// component's name, so the dialog can be examined by name.
template <class Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height,
               const QString& caption = {}) {
  auto* control = new Control(caption, parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

template <>
QLineEdit* Place<QLineEdit>(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString&) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(left, top, width, height);
  return edit;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int top, int width,
                         int height, const QString& caption) {
  auto* button = Place<QPushButton>(parent, name, left, top, width, height, caption);
  // Neither Enter nor Escape may press a button of this dialog.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// The CP932 form of a typed text. A text with characters that CP932 lacks
// cannot be stored faithfully, so it is refused with a message naming it.
std::string TypedCp932(const QLineEdit* edit, std::string_view what) {
  const QString text = edit->text();
  if (auto bytes = ToCp932(text)) return *std::move(bytes);
  std::string message{what};
  message += ' ';
  message += cp932::FromUtf8Lossy(text.toStdString());
  message += ' ';
  message += ringcfg_texts::kNotShiftJisTail;
  throw std::runtime_error(message);
}

}  // namespace

TForm1::TForm1(std::filesystem::path settings_file, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_file_(std::move(settings_file)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(ringcfg_texts::kTitle));
  setFixedSize(kClientWidth, kClientHeight);

  QFont dialog_font = font();
  dialog_font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP")});
  dialog_font.setPixelSize(12);
  setFont(dialog_font);

  PlaceControls();
  SetTabOrder();
  // Opened centred every time, by its frame; no stored position is used.
  FramePlacement::CentreOnScreen(this);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  error_report::Guard([this] { FormCreate(); });
}

void TForm1::SetFolderChooser(FolderChooser chooser) {
  InstalledFolderChooser() = std::move(chooser);
}

void TForm1::PlaceControls() {
  // Radio buttons that share a group box form one choice (Qt's auto-exclusive
  // radio buttons are exclusive among the children of one parent).
  GroupBox1 = Place<QGroupBox>(this, "GroupBox1", 8, 8, 385, 121,
                               QStringLiteral("取得するSYSLOGのタイプは？"));
  RadioButton1 = Place<QRadioButton>(GroupBox1, "RadioButton1", 24, 16, 313, 17,
                                     QStringLiteral("YAMAHA RTX1000シリーズ"));
  RadioButton2 = Place<QRadioButton>(GroupBox1, "RadioButton2", 24, 40, 241, 17,
                                     QStringLiteral("YAMAHA RT56vシリーズ"));
  RadioButton3 = Place<QRadioButton>(GroupBox1, "RadioButton3", 24, 64, 329, 17,
                                     QStringLiteral("その他(下記入力)"));
  Edit1 = Place<QLineEdit>(GroupBox1, "Edit1", 48, 88, 329, 20);

  GroupBox5 = Place<QGroupBox>(this, "GroupBox5", 400, 8, 153, 121,
                               QStringLiteral("モニタするUDPポート番号"));
  RadioButton6 = Place<QRadioButton>(GroupBox5, "RadioButton6", 16, 32, 113, 17,
                                     QStringLiteral("デフォルト(514)"));
  RadioButton7 = Place<QRadioButton>(GroupBox5, "RadioButton7", 16, 64, 113, 17,
                                     QStringLiteral("指定"));
  Edit4 = Place<QLineEdit>(GroupBox5, "Edit4", 40, 88, 65, 20);

  GroupBox2 = Place<QGroupBox>(this, "GroupBox2", 8, 136, 545, 105,
                               QStringLiteral("マスター電話帳データのフォルダ"));
  RadioButton4 = Place<QRadioButton>(GroupBox2, "RadioButton4", 24, 24, 337, 17,
                                     QStringLiteral("マスター電話帳データは使用しない"));
  RadioButton5 = Place<QRadioButton>(GroupBox2, "RadioButton5", 24, 48, 105, 17,
                                     QStringLiteral("フォルダ指定"));
  Edit2 = Place<QLineEdit>(GroupBox2, "Edit2", 48, 72, 441, 20);
  Button3 = PlaceButton(GroupBox2, "Button3", 496, 72, 41, 20, QStringLiteral("選択"));

  GroupBox3 = Place<QGroupBox>(this, "GroupBox3", 8, 248, 385, 73,
                               QStringLiteral("表示位置初期化"));
  CheckBox1 = Place<QCheckBox>(GroupBox3, "CheckBox1", 24, 24, 177, 17,
                               QStringLiteral("表示位置の初期化をします"));
  Label1 = Place<QLabel>(GroupBox3, "Label1", 40, 48, 326, 12,
                         QStringLiteral("デスクトップ画面の外へ一覧表を移動してしまった時にチェック！"));

  Label3 = Place<QLabel>(this, "Label3", 8, 408, 244, 12,
                         QStringLiteral("Yobelo設定プログラム Ver 1.00 (2005/06/10)"));
  Button1 = PlaceButton(this, "Button1", 104, 432, 75, 25, QStringLiteral("設定保存"));
  Button2 = PlaceButton(this, "Button2", 384, 432, 75, 25, QStringLiteral("終了"));

  FitTextToWidth(Label1);
  FitTextToWidth(Label3);

  // The designed state; Load then changes what the file asks for.
  RadioButton1->setChecked(true);
  RadioButton6->setChecked(true);
  RadioButton4->setChecked(true);
  CheckBox1->setChecked(false);
}

void TForm1::SetTabOrder() {
  const QWidget* order[] = {RadioButton1, RadioButton2, RadioButton3, Edit1,
                            Button1,      Button2,      RadioButton4, RadioButton5,
                            Edit2,        Button3,      CheckBox1,    RadioButton6,
                            RadioButton7, Edit4};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
  }
}

void TForm1::FormCreate() {
  const settings::EditorSettings stored =
      settings::ReadEditorSettings(settings::IniFile(settings_file_));

  if (stored.server_port != kDefaultPort) {
    RadioButton7->setChecked(true);
    Edit4->setText(QString::number(stored.server_port));
  }

  // Compared byte for byte: a phrase that differs only in case is "other".
  if (stored.detect_text == settings::kRtx1000Phrase) {
    RadioButton1->setChecked(true);
  } else if (stored.detect_text == settings::kRt56vPhrase) {
    RadioButton2->setChecked(true);
  } else {
    RadioButton3->setChecked(true);
    loaded_phrase_ = {ToQString(stored.detect_text), stored.detect_text};
    Edit1->setText(loaded_phrase_.shown);
  }

  if (stored.master_dir.empty()) {
    RadioButton4->setChecked(true);
  } else {
    RadioButton5->setChecked(true);
    loaded_folder_ = {ToQString(stored.master_dir), stored.master_dir};
    Edit2->setText(loaded_folder_.shown);
  }

  // The window reset is a one-time request, never taken from the file.
  CheckBox1->setChecked(false);
}

void TForm1::Button1Click() {
  error_report::Guard([this] { Save(); });
}

// Each step writes its keys at once, so when a step fails the keys of the
// earlier steps stay written and the rest is skipped.
void TForm1::Save() {
  settings::IniFile file(settings_file_);

  if (CheckBox1->isChecked()) settings::WriteWindowReset(file);

  if (RadioButton1->isChecked()) {
    settings::WriteDetect(file, settings::kRtx1000Phrase);
  } else if (RadioButton2->isChecked()) {
    settings::WriteDetect(file, settings::kRt56vPhrase);
  } else {
    settings::WriteDetect(file, TextToWrite(Edit1, loaded_phrase_, ringcfg_texts::kDetectPhrase));
  }

  if (RadioButton6->isChecked()) {
    settings::WriteServerPort(file, kDefaultPort);
  } else {
    // A text with no CP932 form is no integer either; the message shows it
    // with '?' for the characters CP932 lacks.
    const QString typed = Edit4->text();
    const std::string port_text =
        ToCp932(typed).value_or(cp932::FromUtf8Lossy(typed.toStdString()));
    settings::WriteServerPort(file, port_text::ToInteger(port_text));
  }

  settings::WriteMasterDirAndAutoCopyOff(
      file, RadioButton4->isChecked()
                ? std::string{}
                : TextToWrite(Edit2, loaded_folder_, ringcfg_texts::kFolderName));

  message_box::ShowMessage(ringcfg_texts::kSaved);
}

std::string TForm1::TextToWrite(const QLineEdit* edit, const LoadedText& loaded,
                                std::string_view what) {
  if (!loaded.bytes.empty() && edit->text() == loaded.shown) return loaded.bytes;
  return TypedCp932(edit, what);
}

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() {
  const FolderRequest request{this, QStringLiteral("フォルダを選択してください"),
                              QDir::homePath()};
  const FolderChooser& installed = InstalledFolderChooser();
  const std::optional<QString> chosen =
      installed ? installed(request) : AskToolkitForFolder(request);
  // A cancel still selects the folder choice, with an empty folder.
  RadioButton5->setChecked(true);
  Edit2->setText(chosen.value_or(QString()));
}
