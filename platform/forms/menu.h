#pragma once

// Menus: the menu bar of a form and the tray's pop-up menu, made of items
// with a caption, a check mark, an enabled state and a click handler. An item
// with items of its own is a submenu. A caption "-" is a separator, as in the
// form descriptions.
//
// A check mark changes only when the program sets it: a click on a checked
// item calls OnClick and nothing else, so the handler alone turns it.

#include "platform/forms/component.h"
#include "platform/forms/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;

class TMenuItem : public TComponent {
 public:
  // Adds an item (or a separator for "-") at the end of this item's submenu.
  TMenuItem* Add(std::string_view caption);
  // The same at `index` of the submenu (at its end when there are fewer).
  TMenuItem* Insert(std::size_t index, std::string_view caption);
  TMenuItem* AddSeparator() { return Add("-"); }
  // Takes `item` out of this item's submenu and deletes it.
  void Remove(TMenuItem* item);

  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return caption_; }
  bool IsSeparator() const { return caption_ == "-"; }
  void SetChecked(bool checked);
  bool Checked() const { return checked_; }
  // A disabled submenu cannot be opened: none of its items can be chosen.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  const std::vector<TMenuItem*>& Items() const { return items_; }
  TMenuItem* ParentItem() const { return parent_; }

  // Does what a choice by the user does: OnClick, when the item and every
  // submenu above it are enabled. Errors go to the standard error report.
  void Click();
  std::function<void()> OnClick;

  // The toolkit's part, for the toolkit's own code only.
  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }
  ~TMenuItem() override;

 protected:
  // Items are made by Add; the root item belongs to a menu.
  TMenuItem(TMenuItem* parent, TComponent* owner, std::string_view caption);
  friend class TMainMenu;
  friend class TPopupMenu;

 private:
  // Reports to the toolkit that this item or one below it changed.
  void Changed();

  TMenuItem* parent_;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  std::vector<TMenuItem*> items_;
  std::unique_ptr<Impl> impl_;
};

// The menu bar of a form; its top-level items stand on the bar. An item
// without items of its own is a command on the bar.
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TForm* form);
  ~TMainMenu() override;

  TMenuItem* Add(std::string_view caption) { return items_->Add(caption); }
  TMenuItem& Items() { return *items_; }

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 private:
  TMenuItem* items_;  // the root item, owned as a component
  std::unique_ptr<Impl> impl_;
};

// A pop-up menu, opened at a point of the screen (the tray icon's menu).
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TForm* owner);
  ~TPopupMenu() override;

  TMenuItem* Add(std::string_view caption) { return items_->Add(caption); }
  TMenuItem& Items() { return *items_; }

  // Opens the menu with its top-left corner at `screen_point`. A chosen
  // item's OnClick runs later from the message loop, never inside Popup
  // (which may return before the choice, or after it where the system
  // tracks the menu in a loop of its own).
  void Popup(TPoint screen_point);

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 private:
  TForm* owner_;
  TMenuItem* items_;
  std::unique_ptr<Impl> impl_;
};
