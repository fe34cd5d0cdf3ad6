// The main window on a real X server (Xvfb): a screenshot with a few call
// lines, kept in the build folder as ringdex-window.png.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowScreenshot, ShowsTheCallListOnARealDisplay) {
  const QString xvfb_run = QStandardPaths::findExecutable("xvfb-run");
  if (xvfb_run.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  const QString output = QStringLiteral(SCREENSHOT_FILE);
  QFile::remove(output);

  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("LC_ALL", "ja_JP.UTF-8");
  run.setProcessEnvironment(environment);
  run.start(xvfb_run, {"-a", "-s", "-screen 0 1024x768x24", QStringLiteral(SCREENSHOT_HELPER),
                       output});
  ASSERT_TRUE(run.waitForFinished(120000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  const QImage image(output);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(560, 220));
  // Text and menus, not an empty frame: many distinct colours.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 8);
}

}  // namespace
