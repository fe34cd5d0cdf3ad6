#pragma once

// The notification-area (tray) icon of a form, identifier 100. The shell's
// mouse events on it reach the owner form's message map as wm::kTrayIcon
// (1025), LParam the mouse message (513 left, 516 right button down; other
// mouse messages may come too and mean nothing), with the cursor position at
// that moment.
//
// Texts are cut at a character boundary to what the tray's fields hold (tip
// 127 bytes, balloon text 255, balloon title 63) and kept, also where the
// desktop has no notification area, so what would be shown can be read.
//
// A call's balloon reaches the user wherever the desktop allows: the tray's
// own balloon; or a desktop notification where there is no notification
// area, or where the tray's balloons are themselves such notifications.
//
// The icon's menu (SetMenu) is shown on the right button by the toolkit or
// by the tray itself where they can (Linux, on every kind of tray: a
// StatusNotifierItem tray such as a desktop panel's draws it itself); there
// the right button sends no message, so that the menu opens once, and
// TrayShowsMenu() is true. Elsewhere (Windows) the owner pops it up on the
// right-button message.
//
// A notification area may come after the program started (a panel started
// after the programs of the session) and go again (a panel that quits or
// crashes): OnAvailabilityChange is called each time Available() changes.

#include "platform/forms/component.h"
#include "platform/forms/desktop_notifier.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;
class TPopupMenu;

class TTrayIcon : public TComponent {
 public:
  static constexpr int kIdentifier = 100;
  static constexpr std::size_t kTipBytes = 127;
  static constexpr std::size_t kBalloonTextBytes = 255;
  static constexpr std::size_t kBalloonTitleBytes = 63;

  // `notifier`: the desktop's notifications; none: balloons only in a tray.
  explicit TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier = nullptr);
  ~TTrayIcon() override;

  // False when the desktop has no notification area.
  static bool Available();

  void Add(std::string_view tip);                        // NIM_ADD: icon, tip, callback
  void Modify(std::string_view tip, std::string_view balloon_text,
              std::string_view balloon_title);           // NIM_MODIFY with an information balloon
  void SetTip(std::string_view tip);                     // NIM_MODIFY of the tip alone
  void Remove();                                         // NIM_DELETE
  bool IsAdded() const;

  // The icon's menu, owned by the same form; none: no menu.
  void SetMenu(TPopupMenu* menu);
  // True while the toolkit or the tray shows the icon's menu on the right
  // button, instead of sending the right-button message.
  bool TrayShowsMenu() const;

  // Called on the owner's thread when the desktop's notification area came
  // or went; Available() then says which.
  std::function<void()> OnAvailabilityChange;

  // What is set now (CP932), after the cut.
  const std::string& Tip() const { return tip_; }
  const std::string& BalloonText() const { return balloon_text_; }
  const std::string& BalloonTitle() const { return balloon_title_; }

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 private:
  // The toolkit's part (tray_icon_qt.cpp, tray_icon_win32.cpp): the icon
  // with Tip() into the tray, the tip alone, the balloon with the tip.
  void ShowIcon();
  void ShowTip();
  void ShowBalloon();

  TForm* owner_;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::string tip_, balloon_text_, balloon_title_;
  std::unique_ptr<Impl> impl_;
};
