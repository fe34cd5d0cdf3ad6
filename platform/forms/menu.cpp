// The toolkit-free part of the menus: the items' state and their clicks. The
// toolkit shows the state (TMenuItem::Changed) and calls Click on a choice.

#include "platform/forms/menu.h"

#include "platform/forms/error_report.h"

#include <algorithm>

TMenuItem* TMenuItem::Add(std::string_view caption) { return Insert(items_.size(), caption); }

TMenuItem* TMenuItem::Insert(std::size_t index, std::string_view caption) {
  // Owned like the item itself: by the form that owns the menu.
  auto* item = new TMenuItem(this, Owner(), caption);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
  Changed();
  return item;
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  if (found == items_.end()) return;
  items_.erase(found);
  delete item;  // the toolkit's part goes with it
  Changed();
}

void TMenuItem::SetCaption(std::string_view caption) {
  caption_.assign(caption);
  Changed();
}

void TMenuItem::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::Click() {
  for (const TMenuItem* item = this; item; item = item->parent_) {
    if (!item->enabled_) return;
  }
  if (OnClick) error_report::Guard(OnClick);
}
