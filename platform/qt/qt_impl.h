#pragma once

// What the Qt files of the form layer share: the toolkit part of a control
// (its widget), the widget that a container's controls are placed on, and
// the fonts. Only the Qt implementation, and the tests of what is particular
// to Qt, include it.

#include "platform/forms/control.h"
#include "platform/forms/menu.h"
#include "platform/forms/tray_icon.h"
#include "platform/forms/types.h"
#include "platform/forms/udp_receiver.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <memory>

// The toolkit part of every control and form.
struct TControl::Impl {
  // `widget` becomes the control's; it is deleted with the control.
  Impl(TControl* control, QWidget* widget);
  virtual ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  TControl* control;
  QPointer<QWidget> widget;  // the control itself; a form's top-level window
  QPointer<QWidget> client;  // where the controls on it stand: a form's central widget
  TAlign align = TAlign::None;

  // What a form does otherwise than a control (its bounds are its frame's).
  virtual void SetBounds(const TRect& bounds);
  virtual TRect Bounds() const;
  virtual void SetVisible(bool visible);
  virtual bool Visible() const;

  // The control that `widget` belongs to, if it is one of ours.
  static TControl* Of(const QWidget* widget);
};

// A menu item's action; an item with items of its own also has a menu.
struct TMenuItem::Impl {
  QPointer<QWidget> window;  // the form's window, which owns the actions
  QPointer<QAction> action;  // none for the root item of a menu
  QPointer<QMenu> menu;      // the items below: a submenu, or the pop-up menu itself
  QPointer<QMenuBar> bar;    // the root item of a main menu: the form's menu bar
};

struct TMainMenu::Impl {
  QPointer<QMenuBar> bar;
};

struct TPopupMenu::Impl {
  QPointer<QMenu> menu;
};

struct TTrayIcon::Impl {
  TTrayIcon* tray = nullptr;
  std::unique_ptr<QSystemTrayIcon> icon;
  bool available = false;  // Available() as last reported
  std::unique_ptr<QTimer> look_again;  // looks now and then whether a tray is there
  // The toolkit's click on the icon, as the owner form's tray message
  // (tests raise it too).
  void Activated(int qt_activation_reason);
  void AvailabilityMayHaveChanged();
};

struct TNMUDP::Impl {
  TNMUDP* udp = nullptr;
  int socket = -1;
  std::unique_ptr<QSocketNotifier> readable;  // the message loop's readiness of `socket`
  void ReadPending();
  void Close();
};

namespace qt_forms {

// The widget of a control (tests of Qt's side look at it).
QWidget* WidgetOf(const TControl& control);

// The widget the controls on `parent` are placed on.
QWidget* ClientOf(const TWinControl& parent);

// The font asked for: the named face where it is installed, else a Japanese
// face of the same pitch, so that the texts never show as empty boxes.
QFont FontFor(const TFont& font);

}  // namespace qt_forms
