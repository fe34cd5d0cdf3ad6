#pragma once

// The folders of a master phone book copy: a master folder and a program
// folder that already holds an older phone book.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace master_copy_test {

inline const std::string kOldPhoneBook = testing_support::Sjis("0399999999,古い電話帳の長い行がまだここにあります\r\n");

class MasterCopy : public testing::Test {
 protected:
  MasterCopy() {
    std::filesystem::create_directory(master_);
    std::filesystem::create_directory(program_);
    testing_support::WriteBytes(destination_, kOldPhoneBook);
  }

  testing_support::TempDir dir_;
  std::filesystem::path master_ = dir_ / "master";
  std::filesystem::path program_ = dir_ / "program";
  std::filesystem::path destination_ = program_ / "teldic.txt";
  std::string master_text_ = master_.string();  // plain ASCII, so CP932 as it stands
};

}  // namespace master_copy_test
