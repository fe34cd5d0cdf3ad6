// What only Qt shows of the menus: a separator item is drawn as Qt's own
// separator line, with no caption beside it.

#include "platform/forms/menu.h"

#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"

#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QImage Drawn(QMenu& menu) {
  menu.ensurePolished();
  menu.adjustSize();
  return menu.grab().toImage();
}

TEST(Menu, SeparatorIsDrawnAsTheToolkitsOwnLine) {
  TForm form(TBorderStyle::SizeableNoIcons);
  TPopupMenu popup(&form);
  popup.Add("Show");
  popup.Items().AddSeparator();
  popup.Add("End");
  QMenu& ours = *popup.GetImpl()->menu;

  QMenu plain;
  plain.setFont(ours.font());
  plain.addAction("Show");
  plain.addSeparator();
  plain.addAction("End");

  const QImage drawn = Drawn(ours);
  const QImage expected = Drawn(plain);
  ASSERT_EQ(drawn.size(), expected.size());
  EXPECT_TRUE(drawn == expected) << "the separator is drawn otherwise than Qt's own";
}

}  // namespace
