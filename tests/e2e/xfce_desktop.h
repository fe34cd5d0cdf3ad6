#pragma once

// XFCE's own programs on a test's X display and private session bus, with
// their settings (xfconf) and caches in a temporary home folder: the panel
// alone, or a whole XFCE session (xfce4-session) that logs in and out.

#include "notification_stand_in.h"
#include "x_session.h"

#include "support/temp_dir.h"

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

// The environment of an XFCE program on `desktop` and `bus`, with its
// settings and caches under `home`; the bus is asked to start XFCE's
// services (the settings daemon) with the same folders.
QProcessEnvironment XfceEnvironment(const XSession& desktop, const PrivateSessionBus& bus,
                                    const std::filesystem::path& home);

// Ends the services the bus started for XFCE's programs (the settings
// daemon, the notification daemon): they write into the home folder as
// they end, which must still be there.
void EndXfceServices(const QDBusConnection& bus);

// The panel, with one plugin: its notification area, which shows
// StatusNotifierItem icons (it is their watcher on the bus) and XEmbed icons
// alike.
class XfcePanel {
 public:
  // Empty when xfce4-panel is installed; else what is missing.
  static std::string Missing();

  // Starts the panel along the bottom of the screen and waits until its
  // notification area is there. Throws when it does not come.
  XfcePanel(const XSession& desktop, const PrivateSessionBus& bus);
  ~XfcePanel();
  XfcePanel(const XfcePanel&) = delete;
  XfcePanel& operator=(const XfcePanel&) = delete;

  // Ends the panel, as a panel that quits or crashes; waits until its
  // notification area is gone.
  void Stop();

  // Where the notification area's first icon stands on the screen.
  QPoint FirstIconCentre() const;

 private:
  const XSession& desktop_;
  QDBusConnection bus_;
  testing_support::TempDir home_;
  std::unique_ptr<OwnedProcess> panel_;
};

// A whole XFCE session on a bare X server: xfce4-session starts its window
// manager, panel and the programs of the autostart folder, and saves the
// session at the log-out for the next log-in to restore.
class XfceSession {
 public:
  // Empty when the session manager and its window manager are installed;
  // else what is missing.
  static std::string Missing();

  // `autostart`: the command of the one autostart entry (sh -c syntax).
  XfceSession(const XSession& display, const PrivateSessionBus& bus, const std::string& autostart);
  ~XfceSession();
  XfceSession(const XfceSession&) = delete;
  XfceSession& operator=(const XfceSession&) = delete;

  // Starts the session manager and waits until it is on the bus. Throws
  // when it does not come.
  void LogIn();
  // Logs out as the user's menu does (the session is saved); waits until
  // the session manager ended. False when it did not end.
  bool LogOut();

  // The session saved at the last log-out (the session manager's file).
  std::string SavedSession() const;

 private:
  const PrivateSessionBus& bus_;
  QDBusConnection connection_;
  testing_support::TempDir home_;
  QProcessEnvironment environment_;
  std::unique_ptr<OwnedProcess> manager_;
};

}  // namespace e2e
