#pragma once

// The settings editor's one dialog: router series or detect phrase, UDP port,
// master phone book folder and the logger's window reset, read from the
// settings file when the dialog is created and written back key by key on save.

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `settings_file` is the ringdex.ini to read and write; the program passes
  // settings::SettingsFilePath(), tests a file in a temporary folder.
  explicit TForm1(std::filesystem::path settings_file, QWidget* parent = nullptr);

  // What the folder chooser is asked to show.
  struct FolderRequest {
    QWidget* owner;
    QString prompt;
    QString start_dir;
  };
  // Returns the chosen folder's full path, or nothing on cancel.
  using FolderChooser = std::function<std::optional<QString>(const FolderRequest&)>;
  // Replaces the toolkit's modal folder dialog (tests answer it themselves);
  // an empty function restores the dialog.
  static void SetFolderChooser(FolderChooser chooser);

  // Handlers, named after component and event.
  void FormCreate();    // Load
  void Button1Click();  // 設定保存: Save
  void Button2Click();  // 終了: close without saving
  void Button3Click();  // 選択: folder chooser

  // The components, named as placed.
  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QLineEdit* Edit1;
  QGroupBox* GroupBox5;
  QRadioButton* RadioButton6;
  QRadioButton* RadioButton7;
  QLineEdit* Edit4;
  QGroupBox* GroupBox2;
  QRadioButton* RadioButton4;
  QRadioButton* RadioButton5;
  QLineEdit* Edit2;
  QPushButton* Button3;
  QGroupBox* GroupBox3;
  QCheckBox* CheckBox1;
  QLabel* Label1;
  QLabel* Label3;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  // A text shown in an edit box as loaded from the file, and the bytes it was
  // read from. CP932 gives some characters two codes (the NEC-selected IBM
  // extensions and their IBM twins); an unedited text is written back with
  // the bytes that were read, so a hand-written phrase keeps matching.
  struct LoadedText {
    QString shown;
    std::string bytes;
  };
  static std::string TextToWrite(const QLineEdit* edit, const LoadedText& loaded,
                                 std::string_view what);

  void PlaceControls();
  void SetTabOrder();
  void Save();

  std::filesystem::path settings_file_;
  LoadedText loaded_phrase_;  // Edit1
  LoadedText loaded_folder_;  // Edit2
};
