// What Qt does with the desktop's services: a window of its own has the
// window manager's whole frame; a file is opened by the desktop's default
// application (xdg-open, here a stand-in on the PATH that records what it
// was asked to open), and where there is none the open fails.

#include "platform/forms/document_opener.h"
#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"
#include "support/event_wait.h"
#include "support/scoped_env_posix.h"
#include "support/temp_dir.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SizeableWindow, HasTheCloseMinimiseAndMaximiseButtons) {
  TForm form(TBorderStyle::Sizeable);
  const Qt::WindowFlags flags = qt_forms::WidgetOf(form)->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  EXPECT_FALSE(flags.testFlag(Qt::CustomizeWindowHint)) << "the window manager's own buttons, all of them";
  form.SetShowInTaskbar(false);
  EXPECT_TRUE((qt_forms::WidgetOf(form)->windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
}

// Puts `dir` on the PATH while it lives: alone, or before the rest.
class PathWith : public testing_support::ScopedEnv {
 public:
  PathWith(const fs::path& dir, bool alone) : ScopedEnv("PATH", Path(dir, alone)) {}

 private:
  static std::string Path(const fs::path& dir, bool alone) {
    const char* old = std::getenv("PATH");
    return alone || old == nullptr ? dir.string() : dir.string() + ":" + old;
  }
};

TEST(DocumentOpener, StartsTheDesktopsDefaultApplicationWithTheFile) {
  const testing_support::TempDir dir;
  fs::create_directory(dir / "bin");
  const fs::path record = dir / "opened.txt";
  testing_support::WriteBytes(dir / "bin" / "xdg-open",
                              "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + ".part' && mv '" +
                                  record.string() + ".part' '" + record.string() + "'\n");
  fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
  testing_support::WriteBytes(dir / "calls-2025.csv", "x");
  const testing_support::CurrentDirGuard cwd(dir.path());

  std::string reason;
  bool opened = false;
  {
    const PathWith path(dir / "bin", /*alone=*/false);
    opened = document_opener::Open("calls-2025.csv", reason);
  }
  ASSERT_TRUE(opened);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return fs::exists(record); })) << "xdg-open was not started";
  EXPECT_EQ(testing_support::ReadBytes(record), (dir / "calls-2025.csv").string())
      << "the file's absolute path";
}

TEST(DocumentOpener, FailsWhereTheDesktopHasNoDefaultApplication) {
  const testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "calls-2025.csv", "x");
  std::string reason;
  const PathWith path(dir.path(), /*alone=*/true);
  EXPECT_FALSE(document_opener::Open(dir / "calls-2025.csv", reason));
}

}  // namespace
