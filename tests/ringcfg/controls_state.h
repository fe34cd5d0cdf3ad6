#pragma once

// The state of the dialog's controls at save time, set the way a user sets it.

#include "editor_fixture.h"

#include <string>

// Texts are UTF-8, as the user types them.
struct ControlsState {
  bool reset = false;       // CheckBox1
  int router = 1;           // RadioButton1, 2 or 3
  std::string phrase = {};  // Edit1
  bool typed_port = false;  // RadioButton7 rather than RadioButton6
  std::string port = {};    // Edit4
  bool folder = false;      // RadioButton5 rather than RadioButton4
  std::string dir = {};     // Edit2
};

inline void Apply(TForm1& form, const ControlsState& s) {
  form.CheckBox1->SetChecked(s.reset);
  (s.router == 1 ? form.RadioButton1 : s.router == 2 ? form.RadioButton2 : form.RadioButton3)
      ->SetChecked(true);
  testing_support::EnterText(*form.Edit1, s.phrase);
  (s.typed_port ? form.RadioButton7 : form.RadioButton6)->SetChecked(true);
  testing_support::EnterText(*form.Edit4, s.port);
  (s.folder ? form.RadioButton5 : form.RadioButton4)->SetChecked(true);
  testing_support::EnterText(*form.Edit2, s.dir);
}
