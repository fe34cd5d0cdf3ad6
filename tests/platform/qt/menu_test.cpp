// What only Qt shows of the menus: a separator item is drawn as Qt's own
// separator line, with no caption beside it; an item inserted stands in its
// place among the actions, on a pop-up menu and on the menu bar.

#include "platform/forms/menu.h"

#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"

#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

TEST(Menu, InsertedItemStandsInItsPlace) {
  TForm form(TBorderStyle::SizeableNoIcons);
  TPopupMenu popup(&form);
  popup.Add("Show");
  popup.Items().AddSeparator();
  popup.Add("End");
  popup.Items().Insert(1, "Journal");
  EXPECT_EQ(Texts(popup.GetImpl()->menu->actions()), (QStringList{"Show", "Journal", "-", "End"}));

  TMainMenu bar(&form);
  bar.Add("Hide");
  bar.Add("Info");
  bar.Items().Insert(0, "First");
  bar.Add("Journal");
  EXPECT_EQ(Texts(bar.GetImpl()->bar->actions()), (QStringList{"First", "Hide", "Info", "Journal"}));
}

}  // namespace
