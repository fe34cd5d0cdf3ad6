// The windows on a real X server (Xvfb) with the openbox window manager:
// screenshots with their frames, kept in the build folder: the main window
// with a few call lines (ringdex-window.png), the same window without a tray
// at its default width (ringdex-menu-bar.png), the journal window
// (journal-window.png), and the settings editor's dialog
// (ringcfg-window.png), whose group boxes show their titles inline with
// their frames, as the dialog was laid out for.

#include "owned_process.h"
#include "x_session.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Runs a screenshot helper on the desktop with the Japanese locale; its
// standard error when it fails.
std::optional<std::string> RunHelper(const e2e::XSession& desktop, const QString& helper, const QStringList& outputs) {
  e2e::OwnedProcess run;
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("LC_ALL", "ja_JP.UTF-8");
  run.setProcessEnvironment(environment);
  run.start(helper, outputs);
  if (!run.waitForFinished(120000)) return "the helper did not end";
  if (run.exitCode() != 0) return run.readAllStandardError().toStdString();
  return std::nullopt;
}

// Whether a pixel stands out from the background (a line, a letter).
bool Inked(const QImage& image, int x, int y, QRgb background) {
  const QColor pixel(image.pixel(x, y)), base(background);
  return std::abs(pixel.lightness() - base.lightness()) > 24;
}

TEST(MainWindowScreenshot, ShowsTheCallListOnARealDisplay) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;
  const QString output = QStringLiteral(SCREENSHOT_FILE);
  QFile::remove(output);

  const std::optional<std::string> failed = RunHelper(desktop, QStringLiteral(SCREENSHOT_HELPER), {output});
  ASSERT_FALSE(failed) << *failed;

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

// Without a notification area the menu bar carries the tray menu's two items
// after its own three: at the default width of 418 pixels every one stands
// on the bar, none in Qt's extension at its right end; the journal's item
// after them is the one the extension may hold (the helper checks the bar's
// items and fails otherwise).
TEST(MenuBarScreenshot, ShowsEveryItemAtTheDefaultWidthWithoutATray) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;  // openbox, no tray
  const QString output = QStringLiteral(MENU_BAR_SCREENSHOT_FILE);
  QFile::remove(output);

  const std::optional<std::string> failed = RunHelper(desktop, QStringLiteral(MENU_BAR_SCREENSHOT_HELPER), {output});
  ASSERT_FALSE(failed) << *failed;

  const QImage image(output);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 418);  // the outer bounds, frame included
}

// The journal window over two years' files and a call that came while it
// was open (journal-window.png): the bar of the search and the period over
// the table, the rows drawn below it.
TEST(JournalWindowScreenshot, ShowsTheCallsUnderTheBarOnARealDisplay) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;
  const QString output = QStringLiteral(JOURNAL_SCREENSHOT_FILE);
  QFile::remove(output);

  const std::optional<std::string> failed = RunHelper(desktop, QStringLiteral(JOURNAL_SCREENSHOT_HELPER), {output});
  ASSERT_FALSE(failed) << *failed;

  const QImage image(output);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(640, 300));  // the outer bounds, frame included
  // Six rows of text below the bar and the header: ink on many lines of
  // the table's lower half, not an empty table.
  const QRgb background = image.pixel(image.width() - 30, image.height() - 12);
  int inked_lines = 0;
  for (int y = image.height() / 2 - 40; y < image.height() - 20; ++y) {
    int inked = 0;
    for (int x = 10; x < image.width() / 2; ++x) inked += Inked(image, x, y, background);
    inked_lines += inked > 3;
  }
  EXPECT_GT(inked_lines, 20);
}

// The dialog was laid out for group boxes whose title stands in the frame's
// top line (the line runs through the title's middle and breaks around it),
// with the first radio button 16 pixels below the box's top: the frame must
// not run through it.
TEST(EditorScreenshot, ShowsEachGroupBoxTitleInlineWithItsFrame) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;
  const QString output = QStringLiteral(EDITOR_SCREENSHOT_FILE);
  const QString group_box_file = QStringLiteral(EDITOR_GROUP_BOX_FILE);
  QFile::remove(output);
  QFile::remove(group_box_file);

  const std::optional<std::string> failed =
      RunHelper(desktop, QStringLiteral(EDITOR_SCREENSHOT_HELPER), {output, group_box_file});
  ASSERT_FALSE(failed) << *failed;

  const QImage dialog(output);
  ASSERT_FALSE(dialog.isNull());
  EXPECT_GT(dialog.width(), 560);  // the client area and the frame around it
  EXPECT_GT(dialog.height(), 463);

  const QImage box(group_box_file);
  ASSERT_EQ(box.size(), QSize(385, 121));
  const QRgb background = box.pixel(box.width() - 6, box.height() - 6);
  // The frame's top line: the first row drawn across the box's right half,
  // which the title does not reach.
  std::optional<int> line;
  for (int y = 0; y < 30 && !line; ++y) {
    int inked = 0;
    for (int x = box.width() / 2; x < box.width() - 10; ++x) inked += Inked(box, x, y, background);
    if (inked >= (box.width() / 2 - 10) * 9 / 10) line = y;
  }
  ASSERT_TRUE(line.has_value()) << "no top line of the frame";
  EXPECT_LT(*line, 16) << "the top line runs through the first radio button";

  // The title's letters, at the left of the top edge, reach above and below
  // the line, which breaks around them.
  int title_top = box.height(), title_bottom = -1, line_through_title = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 12; x < 150; ++x) {
      if (y == *line) {
        line_through_title += Inked(box, x, y, background);
      } else if (Inked(box, x, y, background)) {
        title_top = std::min(title_top, y);
        title_bottom = std::max(title_bottom, y);
      }
    }
  }
  EXPECT_LT(title_top, *line) << "the title stands below the frame's top line";
  EXPECT_GT(title_bottom, *line) << "the title stands above the frame's top line";
  EXPECT_LT(line_through_title, 138 / 2) << "the line runs on through the title";
}

// A fixed-size dialog's frame (openbox's, drawn into the screenshot) holds
// the close button alone at the right end of its title bar: no minimise or
// maximise button. The right third of the bar, clear of the centred title, is
// counted for buttons: runs of columns drawn apart from the bar's shading.
TEST(EditorScreenshot, TitleBarHoldsTheCloseButtonAlone) {
  if (const std::string missing = e2e::XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const e2e::XSession desktop;
  // Files of its own: the other screenshot tests may run at the same time.
  const QTemporaryDir folder;
  const QString output = folder.filePath("dialog.png");
  const std::optional<std::string> failed =
      RunHelper(desktop, QStringLiteral(EDITOR_SCREENSHOT_HELPER), {output, folder.filePath("group-box.png")});
  ASSERT_FALSE(failed) << *failed;
  const QImage dialog(output);
  ASSERT_FALSE(dialog.isNull());

  const QRgb title_bar = dialog.pixel(dialog.width() * 2 / 3, 3);
  int buttons = 0;
  bool in_button = false;
  for (int x = dialog.width() * 2 / 3; x < dialog.width() - 3; ++x) {
    bool inked = false;
    for (int y = 4; y < 16; ++y) inked = inked || Inked(dialog, x, y, title_bar);
    if (inked && !in_button) ++buttons;
    in_button = inked;
  }
  EXPECT_EQ(buttons, 1) << "buttons at the right end of the title bar";
}

}  // namespace
