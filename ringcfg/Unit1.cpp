#include "ringcfg/Unit1.h"

#include "common/settings.h"
#include "platform/forms/controls.h"
#include "platform/forms/error_report.h"
#include "platform/forms/folder_chooser.h"
#include "platform/forms/message_box.h"
#include "ringcfg/port_text.h"
#include "ringcfg/texts.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 463;
constexpr std::int32_t kDefaultPort = 514;

// Creates a control on `parent` at its designed place.
template <class Control, class... Caption>
Control* Place(TWinControl* parent, int left, int top, int width, int height, Caption... caption) {
  auto* control = new Control(parent, caption...);
  control->SetBounds(left, top, width, height);
  return control;
}

// The CP932 text of an edit box: exactly the bytes that were read when the
// user did not edit it (CP932 gives some characters two codes, and a
// hand-written phrase must keep matching). A typed text with characters
// that CP932 lacks cannot be stored faithfully, so it is refused with a
// message naming it.
std::string TextToWrite(const TEdit& edit, std::string_view what) {
  if (std::optional<std::string> bytes = edit.Text()) return *std::move(bytes);
  std::string message{what};
  message += ' ';
  message += edit.TextLossy();
  message += ' ';
  message += ringcfg_texts::kNotShiftJisTail;
  throw std::runtime_error(message);
}

}  // namespace

TForm1::TForm1(std::filesystem::path settings_file)
    : TForm(TBorderStyle::Dialog), settings_file_(std::move(settings_file)) {
  SetCaption(ringcfg_texts::kTitle);
  SetClientSize(kClientWidth, kClientHeight);
  // Opened centred every time, by its frame; no stored position is used.
  SetCentredOnScreen(true);

  PlaceControls();
  // Neither Enter nor Escape presses a button of this dialog.
  SetDefaultButton(nullptr);
  SetTabOrder({RadioButton1, RadioButton2, RadioButton3, Edit1, Button1, Button2, RadioButton4,
               RadioButton5, Edit2, Button3, CheckBox1, RadioButton6, RadioButton7, Edit4});

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };

  error_report::Guard([this] { FormCreate(); });
}

void TForm1::PlaceControls() {
  namespace t = ringcfg_texts;
  // Radio buttons that share a group box form one choice.
  GroupBox1 = Place<TGroupBox>(this, 8, 8, 385, 121, t::kRouterGroup);
  RadioButton1 = Place<TRadioButton>(GroupBox1, 24, 16, 313, 17, t::kRtx1000);
  RadioButton2 = Place<TRadioButton>(GroupBox1, 24, 40, 241, 17, t::kRt56v);
  RadioButton3 = Place<TRadioButton>(GroupBox1, 24, 64, 329, 17, t::kOtherPhrase);
  Edit1 = Place<TEdit>(GroupBox1, 48, 88, 329, 20);

  GroupBox5 = Place<TGroupBox>(this, 400, 8, 153, 121, t::kPortGroup);
  RadioButton6 = Place<TRadioButton>(GroupBox5, 16, 32, 113, 17, t::kDefaultPort);
  RadioButton7 = Place<TRadioButton>(GroupBox5, 16, 64, 113, 17, t::kTypedPort);
  Edit4 = Place<TEdit>(GroupBox5, 40, 88, 65, 20);

  GroupBox2 = Place<TGroupBox>(this, 8, 136, 545, 105, t::kFolderGroup);
  RadioButton4 = Place<TRadioButton>(GroupBox2, 24, 24, 337, 17, t::kNoMasterFolder);
  RadioButton5 = Place<TRadioButton>(GroupBox2, 24, 48, 105, 17, t::kMasterFolder);
  Edit2 = Place<TEdit>(GroupBox2, 48, 72, 441, 20);
  Button3 = Place<TButton>(GroupBox2, 496, 72, 41, 20, t::kChooseButton);

  GroupBox3 = Place<TGroupBox>(this, 8, 248, 385, 73, t::kResetGroup);
  CheckBox1 = Place<TCheckBox>(GroupBox3, 24, 24, 177, 17, t::kResetBox);
  Label1 = Place<TLabel>(GroupBox3, 40, 48, 326, 12, t::kResetNote);

  Label3 = Place<TLabel>(this, 8, 408, 244, 12, t::kVersionLine);
  Button1 = Place<TButton>(this, 104, 432, 75, 25, t::kSaveButton);
  Button2 = Place<TButton>(this, 384, 432, 75, 25, t::kEndButton);

  Label1->SetFitToWidth(true);
  Label3->SetFitToWidth(true);

  // The designed state; Load then changes what the file asks for.
  RadioButton1->SetChecked(true);
  RadioButton6->SetChecked(true);
  RadioButton4->SetChecked(true);
  CheckBox1->SetChecked(false);
}

void TForm1::FormCreate() {
  const settings::EditorSettings stored =
      settings::ReadEditorSettings(settings::IniFile(settings_file_));

  if (stored.server_port != kDefaultPort) {
    RadioButton7->SetChecked(true);
    Edit4->SetText(std::to_string(stored.server_port));
  }

  // Compared byte for byte: a phrase that differs only in case is "other".
  if (stored.detect_text == settings::kRtx1000Phrase) {
    RadioButton1->SetChecked(true);
  } else if (stored.detect_text == settings::kRt56vPhrase) {
    RadioButton2->SetChecked(true);
  } else {
    RadioButton3->SetChecked(true);
    Edit1->SetText(stored.detect_text);
  }

  if (stored.master_dir.empty()) {
    RadioButton4->SetChecked(true);
  } else {
    RadioButton5->SetChecked(true);
    Edit2->SetText(stored.master_dir);
  }

  // The window reset is a one-time request, never taken from the file.
  CheckBox1->SetChecked(false);
}

void TForm1::Button1Click() {
  error_report::Guard([this] { Save(); });
}

// Each step writes its keys at once, so when a step fails the keys of the
// earlier steps stay written and the rest is skipped.
void TForm1::Save() {
  settings::IniFile file(settings_file_);

  if (CheckBox1->Checked()) settings::WriteWindowReset(file);

  if (RadioButton1->Checked()) {
    settings::WriteDetect(file, settings::kRtx1000Phrase);
  } else if (RadioButton2->Checked()) {
    settings::WriteDetect(file, settings::kRt56vPhrase);
  } else {
    settings::WriteDetect(file, TextToWrite(*Edit1, ringcfg_texts::kDetectPhrase));
  }

  if (RadioButton6->Checked()) {
    settings::WriteServerPort(file, kDefaultPort);
  } else {
    // A text with no CP932 form is no integer either; the message shows it
    // with '?' for the characters CP932 lacks.
    settings::WriteServerPort(file, port_text::ToInteger(Edit4->TextLossy()));
  }

  settings::WriteMasterDirAndAutoCopyOff(
      file, RadioButton4->Checked() ? std::string{} : TextToWrite(*Edit2, ringcfg_texts::kFolderName));

  message_box::ShowMessage(ringcfg_texts::kSaved);
}

void TForm1::Button2Click() { Close(); }

void TForm1::Button3Click() {
  const std::optional<std::string> chosen =
      folder_chooser::Choose({.owner = this, .prompt = std::string(ringcfg_texts::kFolderPrompt)});
  // A cancel still selects the folder choice, with an empty folder.
  RadioButton5->SetChecked(true);
  // As the system names it: a folder whose name CP932 cannot write is
  // refused on save, with its name.
  Edit2->SetSystemText(chosen.value_or(std::string()));
}
