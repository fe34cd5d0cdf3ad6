/*
 * Checks message boxes in both ways they run: handed to a responder that the test sets, and as
 * real Qt boxes. A real modal call does not return until its box is closed, so those tests queue a
 * zero timer beforehand; it fires in the box's event loop, copies what the box shows into locals
 * and closes it. The expectations follow once the call is back. The application title and the
 * responder outlive a single call, so tests that set the title clear it again, and the one that
 * calls SetResponder itself ends by passing null.
 */
#include "platform/forms/message_box.h"

#include "support/box_recorder.h"
#include "platform/forms/application.h"
#include "platform/qt/qt_text.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using testing_support::Sjis;

namespace {

TEST(MessageBox, SimpleMessageHasTheApplicationTitleAsCaptionAndNoIcon) {
  BoxRecorder recorder;
  application::SetTitle(Sjis("Yobelo"));
  message_box::ShowMessage(Sjis("入力された電話番号が変ですよ(~_~)"));
  // Cleared before the ASSERT, which leaves the test at once when it fails and would otherwise
  // leave the title set for later tests.
  application::SetTitle("");
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].caption, "Yobelo");
  EXPECT_EQ(recorder.boxes[0].text, Sjis("入力された電話番号が変ですよ(~_~)"));
  EXPECT_EQ(recorder.boxes[0].icon, message_box::Icon::None);
}

TEST(MessageBox, ResponderSeesTheProgramWhileTheBoxIsOpen) {
  std::string title_while_open;
  // The title is read during Show. By the time it is checked it has been cleared, so the copy
  // proves that the responder ran while the box counted as open.
  BoxRecorder recorder([&](const message_box::Shown&) { title_while_open = application::Title(); });
  application::SetTitle(Sjis("電話番号検索モード"));
  message_box::Show(Sjis("確認"), "text", message_box::Icon::Information);
  application::SetTitle("");
  EXPECT_EQ(title_while_open, Sjis("電話番号検索モード"));
  ASSERT_EQ(recorder.boxes.size(), 1u);
  // The caption passed to Show wins over the application title, which is set to another text here.
  EXPECT_EQ(recorder.boxes[0].caption, Sjis("確認"));
  EXPECT_EQ(recorder.boxes[0].icon, message_box::Icon::Information);
}

// Without a responder the real modal box runs; a timer inside its event loop
// reads it and presses its only button.
TEST(MessageBox, RealBoxShowsPlainTextWithOneOkButton) {
  // The defaults of format, icon and buttons differ from the values expected below, so a timer
  // that found no box cannot pass for a good one.
  struct Seen {
    QString caption, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
  } seen;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // topLevelWidgets() lists hidden windows too, hence the test for visibility.
      if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible()) box = candidate;
    }
    if (box == nullptr) return;  // no box open: Show returned already, the checks below fail
    seen = {box->windowTitle(), box->text(), box->textFormat(), box->icon(), box->buttons().size()};
    // The box has to be closed on either path, or Show would never return and the test would hang.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    else box->reject();
  });
  // The tags are what makes the format matter: under Qt's AutoText they would be taken as rich
  // text and "着信" drawn bold. text() returns the string as it was set in either case, so only the
  // check of the format tells the difference.
  const std::string text = Sjis("<b>着信</b> 03-1234-5678");
  message_box::Show(Sjis("確認"), text, message_box::Icon::Error);

  EXPECT_EQ(seen.caption, ToQString(Sjis("確認")));
  EXPECT_EQ(seen.text, ToQString(text));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, 1);
}

// The real question box: はい and いいえ, いいえ the default and the answer to
// Escape; the answer is the button the user pressed.
struct QuestionCase {
  const char* name;
  QMessageBox::StandardButton pressed;  // NoButton: Escape
  bool answer;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class RealQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(RealQuestion, HasYesAndNoWithNoAsDefaultAndAnswersThePressedButton) {
  struct Seen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Both buttons belong to the box and may be gone when Ask returns. Afterwards their addresses
    // are only compared, and must not be followed.
    QAbstractButton* default_button = nullptr;
    QAbstractButton* no = nullptr;
  } seen;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible()) box = candidate;
    }
    if (box == nullptr) return;  // no box: Ask returned already, the checks below fail
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->defaultButton(),
            box->button(QMessageBox::No)};
    if (GetParam().pressed == QMessageBox::NoButton) {
      box->reject();  // what Escape and the frame's close button do
    } else {
      box->button(GetParam().pressed)->click();
    }
  });

  const bool answer = message_box::Ask("Yobelo", Sjis("保存せずに終了しますか？"));

  EXPECT_EQ(answer, GetParam().answer);
  EXPECT_EQ(seen.caption, "Yobelo");
  EXPECT_EQ(seen.text, ToQString(Sjis("保存せずに終了しますか？")));
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  // Without this check a box with neither a default nor a No button would pass the next one, as
  // null equals null.
  EXPECT_NE(seen.no, nullptr);
  EXPECT_EQ(seen.default_button, seen.no);
}

INSTANTIATE_TEST_SUITE_P(MessageBox, RealQuestion,
                         ::testing::Values(QuestionCase{"Yes", QMessageBox::Yes, true},
                                           QuestionCase{"No", QMessageBox::No, false},
                                           QuestionCase{"Escape", QMessageBox::NoButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBox, QuestionOfATestIsAnsweredByItsAnswererAndNoWithoutOne) {
  std::vector<message_box::Shown> seen;
  // The first function records what is shown, the second gives the answer to a question. The later
  // call sets only the recorder, so the same text that got a yes before now gets a no.
  message_box::SetResponder([&](const message_box::Shown& shown) { seen.push_back(shown); },
                            [](const message_box::Shown& shown) { return shown.text == "yes please"; });
  const bool first = message_box::Ask("Yobelo", "yes please");
  const bool second = message_box::Ask("Yobelo", "something else");
  message_box::SetResponder([&](const message_box::Shown& shown) { seen.push_back(shown); });
  const bool third = message_box::Ask("Yobelo", "yes please");
  // The lambdas refer to the local list, so they have to be taken out before the test ends.
  message_box::SetResponder(nullptr);

  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(third);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].question);
  EXPECT_EQ(seen[0].icon, message_box::Icon::Question);
}

// The first visible message box, or null when none is open. Enough for tests that have one box
// open at a time.
QMessageBox* OpenBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  }
  return nullptr;
}

// A call's notice line as the caption of a short message: the box is wide
// enough for the caption (in a bold title face) and the title bar's buttons.
TEST(MessageBox, BoxIsWideEnoughForItsCaption) {
  const std::string caption = Sjis("2005/06/10 14:03:27 03-1234-5678 山田商店 中央局(北町) からの着信");
  int width = 0, caption_width = 0;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = OpenBox();
    if (box == nullptr) return;
    // Only a copy of the font is made bold, for measuring; the box keeps its own.
    QFont bold = box->font();
    bold.setBold(true);
    caption_width = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
    width = box->width();
    box->button(QMessageBox::Ok)->click();
  });
  message_box::Show(caption, "OK?", message_box::Icon::None);
  // Still 0 if the timer found no box, which tells that failure from a box that is too narrow.
  ASSERT_GT(caption_width, 0);
  // The 60 pixels are room for the title bar's buttons: a caption 500 wide needs a box of at least
  // 560.
  EXPECT_GE(width, caption_width + 60);
}

// The search's answer (a simple message) over a list window that stands in
// the screen's corner: the box is centred on the screen, not on that window.
TEST(MessageBox, BoxOpensCentredOnTheScreenWhereverItsWindowStands) {
  QWidget window;
  // The middle of this window is near (208, 89), far from the middle of an ordinary screen, so a
  // box centred on the window would fail the check.
  window.setGeometry(0, 0, 418, 180);
  window.show();
  window.activateWindow();
  // Activation is only a request, and its result arrives through the event loop. Unless this
  // window is really the active one, the box would have nothing to be wrongly centred on and the
  // test would prove little.
  testing_support::WaitUntil([&] { return QApplication::activeWindow() == &window; }, 5000);
  ASSERT_EQ(QApplication::activeWindow(), &window);

  QRect shown;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = OpenBox();
    if (box == nullptr) return;
    shown = box->frameGeometry();
    box->button(QMessageBox::Ok)->click();
  });
  application::SetTitle(Sjis("電話番号検索モード"));
  message_box::ShowMessage(Sjis("0312345678 は 山田商店 です"));
  application::SetTitle("");

  // The rectangle stays empty if the timer found no box.
  ASSERT_FALSE(shown.isEmpty());
  const QPoint centre = window.screen()->geometry().center();
  // manhattanLength() adds the distances across and down: one pixel off in both directions passes,
  // two in one and one in the other does not. center() rounds to whole pixels, so an exact match
  // cannot be asked for.
  EXPECT_LE((shown.center() - centre).manhattanLength(), 2)
      << "box at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
}

TEST(MessageBox, ModelessBoxReturnsAtOnceAndStaysOpenUntilClosed) {
  message_box::ShowModeless(Sjis("Yobelo"), Sjis("UDPポート 514 を開けません."), message_box::Icon::Error);
  // ShowModeless has already returned, so the box can be looked at directly, with no timer.
  QMessageBox* box = OpenBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->text(), QStringLiteral("UDPポート 514 を開けません."));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  // The pointer turns null when the box is destroyed, so it can still be asked after the click,
  // when the plain pointer may no longer be used.
  QPointer<QMessageBox> watched(box);
  box->button(QMessageBox::Ok)->click();
  // Freed once closed.
  testing_support::WaitUntil([&] { return watched.isNull(); }, 5000);
  EXPECT_TRUE(watched.isNull());
}

}  // namespace
