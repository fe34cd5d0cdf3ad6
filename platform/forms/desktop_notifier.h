#pragma once

// The desktop's own notifications (on Linux the freedesktop notification
// service on the session bus): how a call reaches the user where there is no
// notification area, and where the notification area's balloons are
// themselves such notifications. One implementation per platform, each in a
// file of its own; on Windows the tray's balloon is the notification, and
// MakeDesktopNotifier gives none.

#include <memory>
#include <string>
#include <string_view>

class DesktopNotifier {
 public:
  // Who sends: the name users know the program by, its desktop entry (the
  // desktop file's name without ".desktop") and the sound of the event.
  struct Sender {
    std::string application_name;
    std::string desktop_entry;
    std::string sound_name;
  };

  virtual ~DesktopNotifier() = default;

  // Shows a notice of normal urgency; returns at once, without waiting for
  // the desktop. Texts are CP932. False when the desktop cannot be reached.
  virtual bool Notify(std::string_view title, std::string_view text) = 0;

  // True where the toolkit's tray balloons would travel as notices of this
  // service (a StatusNotifierItem tray), but without this sender's urgency
  // and hints: the tray icon then sends its balloons here instead.
  virtual bool CarriesTrayBalloons() const = 0;
};

// The platform's notifier, or none where the platform has no such service.
std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(DesktopNotifier::Sender sender);
