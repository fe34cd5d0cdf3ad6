// The settings editor's dialog as Qt shows it: a fixed dialog with only a
// close box, in the Japanese font; the session's quit request ends it.

#include "editor_fixture.h"

#include "support/qt_widget.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using testing_support::QtWidget;

TEST_F(EditorTest, TheWindowIsAFixedDialogWithOnlyACloseBox) {
  auto form = OpenEditor();
  const QWidget& window = *QtWidget(form.get());
  EXPECT_EQ(window.size(), QSize(560, 463));
  EXPECT_EQ(window.minimumSize(), QSize(560, 463));
  EXPECT_EQ(window.maximumSize(), QSize(560, 463));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(window.font().families().contains(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_EQ(window.font().pixelSize(), 12);
}

// The session manager ends the program with Qt's quit request, which closes
// every window: the dialog's closing ends the editor, and an edit that was
// not saved stays unsaved.
TEST_F(EditorTest, QuitRequestOfTheSessionEndsTheEditorSavingNothing) {
  WriteIni("[SYSTEM]\r\nSERVERPORT=514\r\n");
  auto form = OpenEditor();
  form->Show();
  form->CheckBox1->SetChecked(!form->CheckBox1->Checked());  // an edit, never saved

  QEvent quit(QEvent::Quit);
  QCoreApplication::sendEvent(qApp, &quit);
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);

  EXPECT_TRUE(quit.isAccepted()) << "the quit was refused";
  EXPECT_EQ(end_requests_, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(FileBytes(), "[SYSTEM]\r\nSERVERPORT=514\r\n");
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
