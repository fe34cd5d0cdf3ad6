// How the desktop knows the programs: the icon built into them, and the
// names their desktop entry, tray and notifications go by.

#include "platform/qt/desktop_identity.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(DesktopIdentity, ProgramIconHasEverySizeOfTheIconTheme) {
  const QIcon icon = desktop_identity::ProgramIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // A real picture, not an empty or blank one: the handset is white on blue.
    const QImage image = icon.pixmap(size).toImage();
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(image.pixelColor(size / 2, size / 12).alpha(), 255) << size;
    EXPECT_NE(image.pixelColor(size / 2, size / 12), image.pixelColor(size / 5, size * 2 / 3))
        << size;
  }
}

TEST(DesktopIdentity, NamesTheDesktopEntryAndTheProgramAndSetsTheWindowIcon) {
  desktop_identity::Set("ringcfg", testing_support::Sjis("Yobelo設定プログラム"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("ringcfg"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Yobelo設定プログラム"));
  EXPECT_EQ(QApplication::windowIcon().availableSizes(),
            desktop_identity::ProgramIcon().availableSizes());
}

}  // namespace
