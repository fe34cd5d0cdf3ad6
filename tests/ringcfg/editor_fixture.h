#pragma once

// A settings editor over a ringdex.ini in a temporary folder, with message
// boxes and the folder chooser answered by the test.

#include "common/ini_file.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    TForm1::SetFolderChooser([this](const TForm1::FolderRequest& request) {
      requests_.push_back(request);
      return folder_answer_;
    });
  }

  void TearDown() override {
    message_box::SetResponder({});
    TForm1::SetFolderChooser({});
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

  std::unique_ptr<TForm1> OpenEditor() const { return std::make_unique<TForm1>(IniPath()); }

  testing_support::TempDir dir_;
  std::vector<SeenBox> boxes_;
  std::vector<TForm1::FolderRequest> requests_;
  std::optional<QString> folder_answer_;
};
