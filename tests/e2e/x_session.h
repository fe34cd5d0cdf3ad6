#pragma once

// A private X desktop for end-to-end tests: Xvfb on a display number of its
// own choosing, the openbox window manager, and, on request, the trayer
// notification area. Windows are found and asked to close with the desktop's
// own tools (xdotool, wmctrl, xwininfo, xprop), as a user's desktop would.

#include "owned_process.h"

#include <QProcess>
#include <QImage>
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
  // Starts Xvfb alone: a desktop session started on it brings its own window
  // manager.
  struct ServerOnly {};
  explicit XSession(ServerOnly);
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

  // The windows shown on the screen now that bypass the window manager
  // (pop-up menus, tooltips), whichever program shows them.
  QStringList ShownOverrideRedirectWindows() const;
  // The client area of a window on the screen.
  std::optional<QRect> ClientArea(const QString& window) const;
  // What the screen shows in `area` now; a null image when it cannot be
  // taken.
  QImage Grab(const QRect& area) const;
  // The mapped windows of a process, by decimal window id.
  QStringList ShownWindowsOf(qint64 process_id) const;

 private:
  void StartServer();

  QString display_;
  std::unique_ptr<OwnedProcess> xvfb_;
  std::unique_ptr<OwnedProcess> openbox_;
  std::unique_ptr<OwnedProcess> trayer_;
};

}  // namespace e2e
