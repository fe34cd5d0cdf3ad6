#pragma once

// A private X desktop for end-to-end tests: Xvfb on a display number of its
// own choosing, the openbox window manager, and, on request, the trayer
// notification area. Windows are found and asked to close with the desktop's
// own tools (xdotool, wmctrl, xwininfo, xprop), as a user's desktop would.

#include "owned_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace e2e {

class XSession {
 public:
  // The programs a session needs, with the first one missing named; empty
  // when all are installed.
  static std::string MissingPrograms(bool with_tray = false);

  // Starts Xvfb (1024x768) and openbox, and trayer when `with_tray`; waits
  // until the window manager (and the tray) run. Throws when they do not.
  explicit XSession(bool with_tray = false);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  QString Display() const { return display_; }
  // The system environment with DISPLAY set to this session and the xcb platform.
  QProcessEnvironment Environment() const;

  // Runs a tool on this display; its standard output, or nothing when it fails.
  std::optional<QString> Run(const QString& program, const QStringList& arguments) const;

  // The first window whose title contains `title`, as a decimal window id.
  std::optional<QString> FindWindow(const QString& title) const;
  // Whether the window is mapped and viewable.
  bool IsViewable(const QString& window) const;
  // The outer bounds of a mapped window: its client area and the frame the
  // window manager drew around it (_NET_FRAME_EXTENTS).
  std::optional<QRect> OuterBounds(const QString& window) const;
  // Ends the notification area, as a panel that quits or crashes.
  void StopTray();
  // Starts trayer's notification area now (none yet), as a panel that comes
  // after the programs of the session; waits until it is there.
  void StartTray();
  // Kills the X server, as the end of a session without a session manager.
  void KillServer();
  // Asks the window manager to close the window, as its close button does.
  bool RequestClose(const QString& window) const;

 private:
  QString display_;
  std::unique_ptr<OwnedProcess> xvfb_;
  std::unique_ptr<OwnedProcess> openbox_;
  std::unique_ptr<OwnedProcess> trayer_;
};

}  // namespace e2e
