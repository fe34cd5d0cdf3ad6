// The application on Qt: the QApplication, its event loop, posted calls,
// and the session manager's requests handed to the session hooks.
//
// The session manager restarts no copy of the logger at the next log-in: the
// start at log-in is the autostart entry's, and a restored copy would be a
// second one, started in another folder (RestartNever).
//
// When the X server goes away (a session without a session manager ends),
// Qt's xcb plugin ends the process with exit(1) from inside the event loop;
// no quit request or aboutToQuit comes. The functions registered with atexit
// still run then, on this thread, with every object of the program alive:
// the Quit hook saves there as at an orderly end. The exit code stays Qt's.

#include "platform/forms/application.h"

#include "platform/forms/toolkit.h"
#include "platform/forms/error_report.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSessionManager>

#include <cstdlib>
#include <utility>

namespace application {
namespace {

// Hands Qt's session management to the hooks. Made once, on the
// application object, the first time hooks are set.
class SessionRelay : public QObject {
 public:
  explicit SessionRelay(QObject* application) : QObject(application) {
    connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionRelay::CommitData);
    connect(qApp, &QGuiApplication::saveStateRequest, this, &SessionRelay::SaveState);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionRelay::Quit);
    qApp->installEventFilter(this);
  }

  SessionHooks hooks;

  void Quit() {
    if (hooks.Quit) hooks.Quit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The quit request closes every window first; the hook must come before
    // that, or the close would only put a list away. (A filter on the
    // application sees every event: it only looks.)
    if (watched == qApp && event->type() == QEvent::Quit) Quit();
    return false;
  }

 private:
  void CommitData(QSessionManager& manager) {
    if (!hooks.CommitData) return;
    // Qt asks this before the end of the session and for a plain session
    // save alike: save, and end nothing here.
    bool interacting = false;
    const bool go_on = hooks.CommitData([&] { return interacting = manager.allowsInteraction(); });
    if (interacting) manager.release();
    if (!go_on) manager.cancel();
  }

  static void SaveState(QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); }
};

// Owned by the application object; null once that is gone, as it is when
// the program ends by returning from main and the exit handler runs after.
QPointer<SessionRelay> relay;

void QuitAtExit() {
  if (relay) relay->Quit();
}

}  // namespace

struct TApplication::Impl {
  QApplication application;
  Impl(int& argc, char** argv) : application(argc, argv) {}
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

TApplication::~TApplication() = default;

int Run(TForm& main_form) {
  SetMainForm(&main_form);
  // The program ends by Terminate or the main form's closing, never because
  // its last window closed: the logger lives in the tray, and a message
  // box closed while its list is hidden must not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  main_form.Show();
  const int exit_code = QApplication::exec();
  SetMainForm(nullptr);
  return exit_code;
}

void ProcessMessages() { QCoreApplication::processEvents(); }

void Post(std::function<void()> call) {
  QMetaObject::invokeMethod(
      qApp, [call = std::move(call)] { error_report::Guard(call); }, Qt::QueuedConnection);
}

namespace toolkit {
void EndMessageLoop(int exit_code) { QCoreApplication::exit(exit_code); }
}  // namespace toolkit

bool HasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != u"offscreen" && platform != u"minimal";
}

void SetSessionHooks(SessionHooks hooks) {
  if (!relay) {
    relay = new SessionRelay(qApp);
    std::atexit(QuitAtExit);
  }
  relay->hooks = std::move(hooks);
}

}  // namespace application
