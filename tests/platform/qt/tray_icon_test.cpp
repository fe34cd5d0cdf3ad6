/*
 * Checks how a tray icon on Qt turns activations into the mouse messages its owner form receives,
 * and how its menu, tip and handler errors behave. Each test builds a TrayOwner, whose Dispatch
 * passes messages on to a callback the test may install. Activations enter either by a direct call
 * of Activated on the implementation or through QSystemTrayIcon's own signal, which also covers
 * the connection between the two. The LParam values collected are then compared with the expected
 * button messages.
 */
#include "platform/forms/tray_icon.h"

#include "support/box_recorder.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/qt/qt_impl.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// The owner of a tray icon: the icon's messages reach its message map.
class TrayOwner : public TForm {
 public:
  TrayOwner() : TForm(TBorderStyle::SizeableNoIcons), tray(new TTrayIcon(this)) {}
  void Dispatch(TMessage& message) override {
    // Without a callback the message is dropped; calling an empty std::function would throw.
    if (OnMessage) OnMessage(message);
  }
  TTrayIcon* tray;
  std::function<void(TMessage&)> OnMessage;
  QSystemTrayIcon& Icon() const { return *tray->GetImpl()->icon; }
};

// Values copied out of a message during the callback, so that they can be checked after it has
// returned.
struct Received {
  int message;
  QPoint cursor;
};

struct ActivationCase {
  const char* name;
  QSystemTrayIcon::ActivationReason reason;
  // The expected LParam; nullopt means that the activation must send no message at all.
  std::optional<int> message;
  // Test names in listings show the case, not its bytes.
  friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }
};

class TrayActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(TrayActivation, BecomesTheMouseMessageOfTheButtonOrNothing) {
  TrayOwner form;
  std::vector<Received> received;
  form.OnMessage = [&](TMessage& message) {
    EXPECT_EQ(message.Msg, wm::kTrayIcon);
    EXPECT_EQ(message.WParam, TTrayIcon::kIdentifier);
    received.push_back({static_cast<int>(message.LParam), QPoint(message.Cursor.X, message.Cursor.Y)});
  };
  form.tray->GetImpl()->Activated(GetParam().reason);

  if (!GetParam().message) {
    EXPECT_TRUE(received.empty());
    return;
  }
  // Fatal on a mismatch, because the lines below index the first element.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, *GetParam().message);
  // The pointer is read again here, so it has to stay still between the activation and this check.
  EXPECT_EQ(received[0].cursor, QCursor::pos());
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TrayActivation,
    ::testing::Values(ActivationCase{"LeftPress", QSystemTrayIcon::Trigger, 513},
                      ActivationCase{"RightPress", QSystemTrayIcon::Context, 516},
                      ActivationCase{"DoubleClick", QSystemTrayIcon::DoubleClick, std::nullopt},
                      ActivationCase{"MiddleClick", QSystemTrayIcon::MiddleClick, std::nullopt},
                      ActivationCase{"Unknown", QSystemTrayIcon::Unknown, std::nullopt}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, ToolkitActivationSignalReachesTheHandler) {
  TrayOwner form;
  std::vector<int> messages;
  form.OnMessage = [&](TMessage& message) { messages.push_back(static_cast<int>(message.LParam)); };
  QSystemTrayIcon* icon = &form.Icon();
  // No event loop runs before the check, so each message has to arrive during its emit, in the
  // order of the emits.
  emit icon->activated(QSystemTrayIcon::Context);
  emit icon->activated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(messages, (std::vector<int>{516, 513}));
  EXPECT_EQ(icon->contextMenu(), nullptr);
}

struct MenuCase {
  const char* name;
  bool set_menu;
  bool then_none;  // SetMenu(nullptr) after it
  bool toolkit_shows;
  std::vector<int> messages;  // of a right, then a left press
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class TrayMenu : public ::testing::TestWithParam<MenuCase> {};

// The toolkit pops the context menu up on an XEmbed tray, and a
// StatusNotifierItem tray draws the one the icon exports: the right button
// must not open the menu a second time through the form.
TEST_P(TrayMenu, IsTheIconsContextMenuAndTheRightButtonThenSendsNoMessage) {
  TrayOwner form;
  TPopupMenu menu(&form);
  menu.Add("item");
  std::vector<int> messages;
  form.OnMessage = [&](TMessage& message) { messages.push_back(static_cast<int>(message.LParam)); };
  if (GetParam().set_menu) form.tray->SetMenu(&menu);
  if (GetParam().then_none) form.tray->SetMenu(nullptr);
  form.tray->Add("Yobelo");

  // Compares pointers: the icon must hold the form menu's own QMenu, not a copy of it.
  EXPECT_EQ(form.Icon().contextMenu(), GetParam().toolkit_shows ? menu.GetImpl()->menu.data() : nullptr);
  EXPECT_EQ(form.tray->TrayShowsMenu(), GetParam().toolkit_shows);
  // With "Set" the right press is swallowed and only 513 arrives; with "TakenAway" the null menu
  // brings 516 back in front of it.
  emit form.Icon().activated(QSystemTrayIcon::Context);
  emit form.Icon().activated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Menus, TrayMenu,
                         ::testing::Values(MenuCase{"None", false, false, false, {516, 513}},
                                           MenuCase{"Set", true, false, true, {513}},
                                           MenuCase{"TakenAway", true, true, false, {516, 513}}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, ErrorOfTheHandlerIsReportedNotThrownIntoTheToolkit) {
  BoxRecorder recorder;
  TrayOwner form;
  form.OnMessage = [](TMessage&) { throw std::runtime_error("menu failed"); };
  // The handler's exception has to be caught within Activated, since Qt does not support
  // exceptions leaving a slot that a signal called.
  EXPECT_NO_THROW(form.tray->GetImpl()->Activated(QSystemTrayIcon::Context));
  ASSERT_EQ(recorder.boxes.size(), 1u);
  // The box shows the exception's text with a full stop added: "menu failed" becomes "menu
  // failed."
  EXPECT_EQ(recorder.boxes[0].text, "menu failed.");
}

TEST(TrayIcon, AddShowsTheIconWithItsTipAndRemoveHidesIt) {
  TrayOwner form;
  TTrayIcon& tray = *form.tray;
  tray.Add("Yobelo");
  QSystemTrayIcon* icon = &form.Icon();
  EXPECT_TRUE(tray.IsAdded());
  EXPECT_EQ(tray.Tip(), "Yobelo");
  EXPECT_EQ(icon->toolTip(), "Yobelo");
  // QSystemTrayIcon needs a picture to be visible, so Add must leave one set.
  EXPECT_FALSE(icon->icon().isNull());
  tray.Remove();
  EXPECT_FALSE(tray.IsAdded());
}

}  // namespace
