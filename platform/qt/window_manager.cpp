#include "platform/qt/window_manager.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace window_manager {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type) {
  return {xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024),
                                 nullptr),
          &std::free};
}

// The window a property of type WINDOW names, or none.
xcb_window_t WindowIn(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const auto reply = Property(connection, window, property, XCB_ATOM_WINDOW);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Qt's own selection of a window type for a window of its (a private
// interface's value, which Qt reads from this dynamic property whenever it
// sets the window's flags).
constexpr const char* kQtWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kQtToolbarType = 0x000008;

}  // namespace

QString Name() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return {};
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return {};
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t wm = WindowIn(connection, screen->root, check);
  // The check window names itself: otherwise it is a window manager's that
  // ended and left the root's property behind.
  if (wm == XCB_WINDOW_NONE || WindowIn(connection, wm, check) != wm) return {};
  const auto name = Property(connection, wm, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
  if (!name) return {};
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                           xcb_get_property_value_length(name.get()));
}

void KeepOnlyTheCloseButton(QWidget& dialog) {
  if (Name() != QLatin1String("Openbox")) return;
  dialog.winId();  // the window, not yet mapped
  QWindow* window = dialog.windowHandle();
  if (!window || window->property(kQtWindowTypeProperty).isValid()) return;
  window->setProperty(kQtWindowTypeProperty, kQtToolbarType);
  // Qt reads the property when the flags change: change them and back.
  const Qt::WindowFlags flags = window->flags();
  window->setFlags(flags ^ Qt::WindowDoesNotAcceptFocus);
  window->setFlags(flags);
}

}  // namespace window_manager
