#pragma once

// What the failure tests of the history share: the error text a save ends
// with, standard error captured, the marker lines, and the fixture of files
// that exist but cannot be loaded (each platform adds its own kinds).

#include "platform/local_time.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

namespace history_test {

namespace fs = std::filesystem;

inline std::string ExpectedError() { return testing_support::Sjis("ファイル history.txt を作成できません"); }

// The error text a save ends with, or "no error".
inline std::string SaveError(const std::function<void()>& save) {
  try {
    save();
  } catch (const calllog::HistoryWriteError& e) {
    return e.what();
  }
  return "no error";
}

// The system's reason a save fails with; none when it goes through.
inline std::error_code SaveReason(const std::function<void()>& save) {
  try {
    save();
  } catch (const calllog::HistoryWriteError& e) {
    return e.Reason();
  }
  return {};
}

class CerrCapture {
 public:
  CerrCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(previous_); }
  std::string Text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};

inline std::string StopLine(const std::tm& t) { return calllog::StampedLine(t, testing_support::Sjis("----終了----")); }
inline std::string StartLine(const std::tm& t) { return calllog::StampedLine(t, testing_support::Sjis("----起動----")); }

// The current local time in the form the set-aside name carries.
inline std::string NowStamp() {
  const std::tm local = local_time::Now();
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

struct UnloadableCase {
  std::string name;
  std::function<void(const fs::path&)> make;
  std::function<void(const fs::path&)> expect_kept;  // checks the entry set aside
};

inline void PrintTo(const UnloadableCase& c, std::ostream* os) { *os << c.name; }

class UnloadableHistory : public ::testing::TestWithParam<UnloadableCase> {
 protected:
  testing_support::TempDir dir_;
  fs::path path_ = dir_ / "history.txt";
};

}  // namespace history_test
