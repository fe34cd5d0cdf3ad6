#pragma once

// A settings editor over a ringdex.ini in a temporary folder, with message
// boxes and the folder chooser answered by the test.

#include "common/ini_file.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/folder_chooser.h"
#include "platform/forms/message_box.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an edit box shows (UTF-8).
inline std::string Shown(const TEdit* edit) { return testing_support::ShownText(*edit); }

class EditorTest : public ::testing::Test {
 protected:
  // What a message box showed, and the settings file as it was at that moment.
  struct SeenBox {
    message_box::Shown box;
    std::string file_then;
  };

  void SetUp() override {
    application::SetTitle(ringcfg_texts::kTitle);
    message_box::SetResponder([this](const message_box::Shown& shown) {
      boxes_.push_back({shown, FileBytes()});
    });
    folder_chooser::SetChooser([this](const folder_chooser::Request& request) {
      requests_.push_back(request);
      // The chooser names a folder as the system does, in UTF-8.
      return folder_answer_;
    });
    // Closing the dialog ends the program: counted, as the loop is the test's.
    application::SetTerminator([this](int) { ++end_requests_; });
  }

  void TearDown() override {
    message_box::SetResponder({});
    folder_chooser::SetChooser({});
    application::SetTerminator({});
    application::SetMainForm(nullptr);
  }

  std::filesystem::path IniPath() const { return dir_ / "ringdex.ini"; }
  void WriteIni(std::string_view bytes) const { testing_support::WriteBytes(IniPath(), bytes); }
  std::string FileBytes() const {
    return std::filesystem::exists(IniPath()) ? testing_support::ReadBytes(IniPath()) : "<none>";
  }

  // A key's stored value, or empty when the key is not in the file.
  std::optional<std::string> Stored(std::string_view section, std::string_view key) const {
    static constexpr std::string_view kAbsent = "\x01<absent>";
    std::string value = settings::IniFile(IniPath()).ReadString(section, key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
  }

  // The program's dialog: its closing ends the program, as under Run.
  std::unique_ptr<TForm1> OpenEditor() const {
    auto form = std::make_unique<TForm1>(IniPath());
    application::SetMainForm(form.get());
    return form;
  }

  testing_support::TempDir dir_;
  std::vector<SeenBox> boxes_;
  std::vector<folder_chooser::Request> requests_;
  int end_requests_ = 0;
  std::optional<std::string> folder_answer_;  // UTF-8
};
