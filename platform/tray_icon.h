#pragma once

// The notification-area icon. Turns the toolkit's events into the two mouse
// messages the logger reacts to, and shows the call balloon.
//
// The icon is the application's window icon, or the program's built-in icon
// when none is set. No context menu is set on the toolkit's icon: the window pops up
// its own menu on the right-button message. Texts are kept (cut) even where
// the desktop has no notification area, so what would be shown can be read.
// Errors that escape OnMessage are shown by the standard error report.
//
// A call's balloon reaches the user wherever the desktop allows: the tray's
// own balloon; or a desktop notification where there is no notification area,
// or where the tray's balloons are themselves notifications (sent then by the
// notifier, which asks for normal urgency and names the program).

#include "platform/forms/desktop_notifier.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSystemTrayIcon;
class QMenu;

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLeftButtonDown = 513;   // WM_LBUTTONDOWN
  static constexpr int kRightButtonDown = 516;  // WM_RBUTTONDOWN
  static constexpr std::size_t kTipBytes = 127;
  static constexpr std::size_t kBalloonTextBytes = 255;
  static constexpr std::size_t kBalloonTitleBytes = 63;

  // `notifier`: the desktop's notifications; none: balloons only in a tray.
  explicit TrayIcon(QObject* parent = nullptr, std::unique_ptr<DesktopNotifier> notifier = nullptr);
  ~TrayIcon() override;

  static bool Available();  // false when the desktop has no notification area

  void Add(std::string_view tip);                  // NIM_ADD
  void Modify(std::string_view tip, std::string_view balloon_text,
              std::string_view balloon_title);     // NIM_MODIFY with a balloon
  void SetTip(std::string_view tip);               // NIM_MODIFY of the tip alone
  void Remove();                                   // NIM_DELETE
  bool IsAdded() const;

  // What is currently set (CP932), after shortening at a character boundary.
  const std::string& Tip() const { return tip_; }
  const std::string& BalloonText() const { return balloon_text_; }
  const std::string& BalloonTitle() const { return balloon_title_; }

  // Mouse message (513 or 516) and the cursor position when the button went down.
  std::function<void(int message, QPoint cursor)> OnMessage;

  // Lets tests raise the toolkit's events.
  void SimulateToolkitActivation(int qt_activation_reason);

 private:
  void Activated(int qt_activation_reason);

  std::unique_ptr<QSystemTrayIcon> icon_;  // also a child, so tests can find it
  std::unique_ptr<DesktopNotifier> notifier_;
  std::string tip_, balloon_text_, balloon_title_;
};
