// Windows shows a call in the tray icon's balloon, which is the system's own
// notification: there is no second service to send it to.

#include "platform/forms/desktop_notifier.h"

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(DesktopNotifier::Sender) { return nullptr; }
