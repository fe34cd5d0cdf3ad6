/*
 * Runs a private X desktop out of child processes and questions it through command-line tools.
 * Xvfb comes first, because the display number it reports goes into Environment(), which the
 * window manager, the tray and the tools need to reach the server. The window queries go through
 * Run() and read the tools' text output, so each is a snapshot: a window may change or vanish
 * before the next call.
 */
#include "x_session.h"

#include "support/event_wait.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStandardPaths>

#include <stdexcept>

namespace e2e {
namespace {

QStringList NeededPrograms(bool with_tray) {
  QStringList programs{"Xvfb", "openbox", "xdotool", "wmctrl", "xwininfo", "xprop"};
  if (with_tray) programs << "trayer";
  return programs;
}

// Asks the process to end, and kills it when it has not done so within 5 seconds. A null pointer
// or an ended process is skipped, so the destructor may follow StopTray() or KillServer().
void Stop(std::unique_ptr<OwnedProcess>& process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(5000)) {
    process->kill();
    process->waitForFinished(5000);
  }
}

// Reads the number behind a label: "Width: 640" gives 640. The sign is kept, since a window may
// lie left of or above the screen. It throws when the label is missing, so callers first check
// that xwininfo succeeded.
int FieldOf(const QString& text, const QString& label) {
  const QRegularExpression pattern(QRegularExpression::escape(label) + R"(:\s*(-?\d+))");
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) throw std::runtime_error("xwininfo gave no " + label.toStdString());
  return match.captured(1).toInt();
}

}  // namespace

std::string XSession::MissingPrograms(bool with_tray) {
  for (const QString& program : NeededPrograms(with_tray)) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return program.toStdString();
  }
  return {};
}

// openbox_ and trayer_ stay null here, which Stop() accepts.
XSession::XSession(ServerOnly) { StartServer(); }

void XSession::StartServer() {
  // -displayfd 1: Xvfb picks a free display and writes its number to stdout
  // once it accepts connections, so parallel tests never share a display.
  // -noreset: the server would otherwise reset when its last client leaves,
  // and a window manager connecting just then would find no display.
  xvfb_ = std::make_unique<OwnedProcess>();
  xvfb_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
  if (!xvfb_->waitForStarted()) throw std::runtime_error("Xvfb did not start");
  // Waits for a whole line, not just some bytes: the first digit of 12 alone would name another
  // display.
  if (!testing_support::WaitUntil([&] { return xvfb_->canReadLine(); }, 30000)) {
    throw std::runtime_error("Xvfb gave no display number");
  }
  // readLine() keeps the line's end, hence trimmed(): "7\n" becomes ":7".
  display_ = ":" + QString::fromLatin1(xvfb_->readLine()).trimmed();
}

XSession::XSession(bool with_tray) {
  StartServer();
  openbox_ = std::make_unique<OwnedProcess>();
  openbox_->setProcessEnvironment(Environment());
  openbox_->start("openbox", {});
  if (!openbox_->waitForStarted()) throw std::runtime_error("openbox did not start");
  // wmctrl -m names the window manager once one manages the screen.
  if (!testing_support::WaitUntil([&] { return Run("wmctrl", {"-m"}).has_value(); }, 30000)) {
    // Run() drops the output of a failed tool, so wmctrl runs once more by hand to put its own
    // message into the error.
    OwnedProcess probe;
    probe.setProcessEnvironment(Environment());
    probe.start("wmctrl", {"-m"});
    probe.waitForFinished();
    throw std::runtime_error(
        "openbox did not take the screen of " + display_.toStdString() + " (openbox " +
        (openbox_->state() == QProcess::Running ? "running" : "ended") + "): " +
        openbox_->readAllStandardError().toStdString() + " / wmctrl: " +
        probe.readAllStandardError().toStdString() + probe.readAllStandardOutput().toStdString());
  }

  if (with_tray) StartTray();
}

// May be called again after StopTray(): the new process takes the place of the ended one.
void XSession::StartTray() {
  trayer_ = std::make_unique<OwnedProcess>();
  trayer_->setProcessEnvironment(Environment());
  trayer_->start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                            "--width", "120", "--height", "24"});
  if (!trayer_->waitForStarted()) throw std::runtime_error("trayer did not start");
  // The notification area is there once its selection has an owner.
  if (!testing_support::WaitUntil(
          [&] {
            // Looks for a window with trayer's class name; the output is checked too, so a search
            // that lists nothing does not count as ready.
            const auto owner = Run("xdotool", {"search", "--classname", "trayer"});
            return owner.has_value() && !owner->trimmed().isEmpty();
          },
          30000)) {
    throw std::runtime_error("trayer did not start its notification area");
  }
}

// Clients end before the server; if it went first, they would lose their connection instead of
// ending in order.
XSession::~XSession() {
  Stop(trayer_);
  Stop(openbox_);
  Stop(xvfb_);
}

QProcessEnvironment XSession::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // A toolkit that prefers Wayland would otherwise open its windows on the desktop the test was
  // started from.
  environment.remove("WAYLAND_DISPLAY");
  return environment;
}

// Blocks until the tool ends, for at most 20 seconds. A program that cannot start, a timeout, a
// crash and a non-zero exit code all give nothing; a success without output gives an empty string,
// which callers must tell apart.
std::optional<QString> XSession::Run(const QString& program, const QStringList& arguments) const {
  OwnedProcess tool;
  tool.setProcessEnvironment(Environment());
  tool.start(program, arguments);
  if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    return std::nullopt;
  }
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// xdotool takes the name as a regular expression, so the title is escaped: a dot in it matches
// only a dot.
std::optional<QString> XSession::FindWindow(const QString& title) const {
  // Only windows the window manager manages: those carry a frame.
  const auto ids = Run("xdotool", {"search", "--name", QRegularExpression::escape(title)});
  if (!ids) return std::nullopt;
  for (const QString& id : ids->split('\n', Qt::SkipEmptyParts)) {
    // For a window without the property xprop still succeeds but prints "not found", so the equals
    // sign decides.
    const auto extents = Run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
    if (extents && extents->contains('=')) return id;
  }
  return std::nullopt;
}

bool XSession::IsViewable(const QString& window) const {
  const auto info = Run("xwininfo", {"-id", window});
  return info && info->contains("Map State: IsViewable");
}

std::optional<QRect> XSession::OuterBounds(const QString& window) const {
  const auto info = Run("xwininfo", {"-id", window});
  const auto extents = Run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
  if (!info || !extents || !info->contains("Map State: IsViewable")) return std::nullopt;
  // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
  const QRegularExpressionMatch m =
      QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(*extents);
  if (!m.hasMatch()) return std::nullopt;
  const int left = m.captured(1).toInt(), right = m.captured(2).toInt();
  const int top = m.captured(3).toInt(), bottom = m.captured(4).toInt();
  const QRect client(FieldOf(*info, "Absolute upper-left X"), FieldOf(*info, "Absolute upper-left Y"),
                     FieldOf(*info, "Width"), FieldOf(*info, "Height"));
  // The frame lies outside the client area: a client at 100,120 of 300x200 with extents 1, 1, 20,
  // 5 gives 99,100 of 302x225.
  return client.adjusted(-left, -top, right, bottom);
}

void XSession::StopTray() { Stop(trayer_); }

// No terminate() first, so the server gets no chance to shut down in order. The ended process
// stays in xvfb_.
void XSession::KillServer() {
  if (!xvfb_) return;
  xvfb_->kill();
  xvfb_->waitForFinished(5000);
}

// True means that wmctrl passed the request on, not that the window has closed; the program may
// still ask its user or refuse.
bool XSession::RequestClose(const QString& window) const {
  return Run("wmctrl", {"-i", "-c", window}).has_value();
}

QStringList XSession::ShownOverrideRedirectWindows() const {
  // They are top-level windows: children of the root window.
  const auto ids = Run("xdotool", {"search", "--onlyvisible", "--maxdepth", "1", "--name", ""});
  QStringList windows;
  for (const QString& id : ids.value_or("").split('\n', Qt::SkipEmptyParts)) {
    const auto info = Run("xwininfo", {"-id", id});
    // A menu can close between the search and this query; such a window is skipped.
    if (!info || !info->contains("Override Redirect State: yes")) continue;
    // Toolkits keep helper windows mapped off the screen (GTK at -100,-100).
    const QRect area(FieldOf(*info, "Absolute upper-left X"), FieldOf(*info, "Absolute upper-left Y"),
                     FieldOf(*info, "Width"), FieldOf(*info, "Height"));
    // Drops only windows wholly left of or above the screen: right() is x + width - 1, so one at
    // -100 and 10 wide ends at -91. A menu partly cut off by the edge stays.
    if (area.right() >= 0 && area.bottom() >= 0) windows << id;
  }
  return windows;
}

// Needs no frame extents, so it also works for windows without a frame, such as an icon inside the
// tray.
std::optional<QRect> XSession::ClientArea(const QString& window) const {
  const auto info = Run("xwininfo", {"-id", window});
  if (!info || !info->contains("Map State: IsViewable")) return std::nullopt;
  return QRect(FieldOf(*info, "Absolute upper-left X"), FieldOf(*info, "Absolute upper-left Y"),
               FieldOf(*info, "Width"), FieldOf(*info, "Height"));
}

QImage XSession::Grab(const QRect& area) const {
  const QTemporaryDir folder;
  const QString file = folder.filePath("grab.png");
  if (!Run(SCREEN_GRAB_HELPER, {file, QString::number(area.x()), QString::number(area.y()),
                                QString::number(area.width()), QString::number(area.height())})) {
    return {};
  }
  // The constructor loads the picture at once, before the temporary folder is removed on return.
  return QImage(file);
}

// xdotool goes by the process id the windows themselves declare. A failed search gives an empty
// list, just as no windows do.
QStringList XSession::ShownWindowsOf(qint64 process_id) const {
  return Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(process_id)})
      .value_or("")
      .split('\n', Qt::SkipEmptyParts);
}

}  // namespace e2e
