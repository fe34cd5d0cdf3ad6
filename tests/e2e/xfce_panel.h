#pragma once

// XFCE's own panel (xfce4-panel) on a test's X display and private session
// bus, with one plugin: its notification area, which shows
// StatusNotifierItem icons (it is their watcher on the bus) and XEmbed icons
// alike. Its settings (xfconf) live in a temporary folder of its own.

#include "notification_stand_in.h"
#include "x_session.h"

#include "support/temp_dir.h"

#include <QPoint>
#include <QProcess>

#include <memory>
#include <string>

namespace e2e {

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
  std::unique_ptr<QProcess> panel_;
};

}  // namespace e2e
