// Menus on Qt: each item is an action, each item with items of its own
// carries a menu; the menu bar is the form's, the pop-up menu a menu of its
// own. The items' state lives in TMenuItem, and Changed shows it.

#include "platform/forms/menu.h"

#include "platform/forms/form.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

namespace {

QMainWindow& WindowOf(TForm* form) { return static_cast<QMainWindow&>(*qt_forms::WidgetOf(*form)); }

// The menu bar's items stand closer together than Qt's styles put them, about
// as on a Windows menu bar: with the styles' gaps the last item of the
// logger's bar went into the bar's extension ("››") at the logger's default
// width, where no one looks for it.
class MenuBarStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_MenuBarItemSpacing: return 2;  // between two items, and before the first
      case PM_MenuBarHMargin: return 2;      // at both ends of the bar
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

}  // namespace

TMenuItem::TMenuItem(TMenuItem* parent, TComponent* owner, std::string_view caption)
    : TComponent(owner), parent_(parent), caption_(caption), impl_(std::make_unique<Impl>()) {
  if (!parent_) return;  // the root: its menu comes from the menu bar or the pop-up menu
  const TMenuItem* root = parent_;
  while (root->parent_) root = root->parent_;
  impl_->window = root->impl_->window;
  auto* action = new QAction(impl_->window);
  impl_->action = action;
  QObject::connect(action, &QAction::triggered, action, [this] {
    // The check mark changes only when the program sets it: Qt's own
    // toggling of a checked item is undone first.
    Changed();
    Click();
  });
  Changed();
}

TMenuItem::~TMenuItem() {
  delete impl_->menu.data();
  delete impl_->action.data();
}

void TMenuItem::Changed() {
  if (QAction* action = impl_->action) {
    // A separator has no text: Qt's styles draw a separator's text beside
    // its line, and "-" would stand at its left.
    action->setText(IsSeparator() ? QString() : ToQString(caption_));
    action->setSeparator(IsSeparator());
    action->setEnabled(enabled_);
    // Only a checked item shows a check mark.
    action->setCheckable(checked_);
    action->setChecked(checked_);
  }
  if (items_.empty()) return;
  if (!impl_->menu && !impl_->bar) {
    // The first item below this one: it becomes a submenu.
    impl_->menu = new QMenu(impl_->window);
    impl_->action->setMenu(impl_->menu.data());
  }
  QWidget* container = impl_->bar ? static_cast<QWidget*>(impl_->bar.data()) : impl_->menu.data();
  // A new item goes before the item that follows it and is shown already.
  QAction* before = nullptr;
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    QAction* action = (*item)->impl_->action;
    if (!container->actions().contains(action)) container->insertAction(before, action);
    before = action;
  }
}

TMainMenu::TMainMenu(TForm* form) : TComponent(form), impl_(std::make_unique<Impl>()) {
  QMainWindow& window = WindowOf(form);
  items_ = new TMenuItem(nullptr, this, "");
  items_->impl_->window = &window;
  items_->impl_->bar = window.menuBar();
  impl_->bar = window.menuBar();
  auto* style = new MenuBarStyle;
  style->setParent(impl_->bar);  // not owned by the widget it styles
  impl_->bar->setStyle(style);
}

TMainMenu::~TMainMenu() = default;

TPopupMenu::TPopupMenu(TForm* owner) : TComponent(owner), owner_(owner), impl_(std::make_unique<Impl>()) {
  QMainWindow& window = WindowOf(owner);
  items_ = new TMenuItem(nullptr, this, "");
  items_->impl_->window = &window;
  items_->impl_->menu = new QMenu(&window);
  impl_->menu = items_->impl_->menu;
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(TPoint screen_point) {
  // Returns at once; a chosen item's action runs later from the event loop.
  impl_->menu->popup(QPoint(screen_point.X, screen_point.Y));
}
