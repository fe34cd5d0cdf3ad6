// The main window on a real X server (Xvfb) with the openbox window manager:
// a screenshot of the window and its frame with a few call lines, kept in the
// build folder as ringdex-window.png.

#include "x_session.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowScreenshot, ShowsTheCallListOnARealDisplay) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;
  const QString output = QStringLiteral(SCREENSHOT_FILE);
  QFile::remove(output);

  QProcess run;
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("LC_ALL", "ja_JP.UTF-8");
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral(SCREENSHOT_HELPER), {output});
  ASSERT_TRUE(run.waitForFinished(120000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  const QImage image(output);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(560, 220));  // the outer bounds, frame included
  // Text and menus, not an empty frame: many distinct colours.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 8);
}

}  // namespace
