// The built programs where they cannot start: their own folder refuses the
// user (read-only, for root by its immutable flag) and the user's own
// folder cannot be made, since a file stands where its parent should be.
// Each says why and ends with exit code 1 instead of running without a
// place for its settings.

#include "owned_process.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramCase {
  const char* name;
  const char* binary;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramThatCannotStart : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramThatCannotStart, SaysWhyAndEndsWithCodeOne) {
  testing_support::TempDir root;
  const fs::path program = root / "program";
  fs::create_directory(program);
  fs::create_directory(root / "work");
  fs::create_directory(root / "runtime");
  fs::permissions(root / "runtime", fs::perms::owner_all);
  fs::copy_file(GetParam().binary, program / GetParam().name);
  testing_support::WriteBytes(program / "ringdex.ini", "[SYSTEM]\r\nSERVERPORT=40999\r\n");
  testing_support::WriteBytes(root / "data", "a file where the user's data folder should be");
  testing_support::MakeFileReadOnly(program / "ringdex.ini");
  testing_support::MakeFolderReadOnly(program);

  e2e::OwnedProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "runtime").string()));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(QString::fromStdString((root / "work").string()));
  process.start(QString::fromStdString((program / GetParam().name).string()), {});
  ASSERT_TRUE(process.waitForStarted());
  const bool finished = process.waitForFinished(30000);
  testing_support::MakeFolderAndItsFilesWritable(program);
  ASSERT_TRUE(finished) << "the program runs without its folder";

  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  const std::string report = process.readAllStandardError().toStdString();
  EXPECT_NE(report.find("フォルダー " + (root / "data" / "yobelo").string() + " を開けません (フォルダーが見つかりません)."),
            std::string::npos)
      << report;
  EXPECT_TRUE(testing_support::FolderEntries(root / "work").empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramThatCannotStart,
                         ::testing::Values(ProgramCase{"ringdex", RINGDEX_BINARY},
                                           ProgramCase{"ringcfg", RINGCFG_BINARY}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
