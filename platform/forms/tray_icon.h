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

#include "platform/forms/component.h"
#include "platform/forms/desktop_notifier.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TForm;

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
