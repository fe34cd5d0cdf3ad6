#pragma once

// The settings editor's one dialog: router series or detect phrase, UDP port,
// master phone book folder and the logger's window reset, read from the
// settings file when the dialog is created and written back key by key on save.

#include "platform/forms/form.h"

#include <filesystem>
#include <string>
#include <string_view>

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;

class TForm1 : public TForm {
 public:
  // `settings_file` is the ringdex.ini to read and write; the program passes
  // the one in its program folder (settings::ProgramDir()), tests a file in
  // a temporary folder.
  explicit TForm1(std::filesystem::path settings_file);

  // Handlers, named after component and event.
  void FormCreate();    // Load
  void Button1Click();  // 設定保存: Save
  void Button2Click();  // 終了: close without saving
  void Button3Click();  // 選択: folder chooser

  // The components, named as placed.
  TGroupBox* GroupBox1;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TRadioButton* RadioButton3;
  TEdit* Edit1;
  TGroupBox* GroupBox5;
  TRadioButton* RadioButton6;
  TRadioButton* RadioButton7;
  TEdit* Edit4;
  TGroupBox* GroupBox2;
  TRadioButton* RadioButton4;
  TRadioButton* RadioButton5;
  TEdit* Edit2;
  TButton* Button3;
  TGroupBox* GroupBox3;
  TCheckBox* CheckBox1;
  TLabel* Label1;
  TLabel* Label3;
  TButton* Button1;
  TButton* Button2;

 private:
  void PlaceControls();
  void Save();

  std::filesystem::path settings_file_;
};
