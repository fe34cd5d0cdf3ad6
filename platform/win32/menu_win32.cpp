// Menus on Windows: the items' state lives in TMenuItem; the system's menu
// is built again from it whenever something changes (a handful of items), so
// the two never disagree. A chosen item comes back as WM_COMMAND with the
// item's command identifier.

#include "platform/forms/menu.h"

#include "platform/forms/form.h"
#include "platform/win32/win32_impl.h"

#include <map>

struct TMenuItem::Impl {
  UINT id = 0;
  // The root item's: builds the menu again after a change below it.
  std::function<void()> rebuild;
};

struct TMainMenu::Impl {
  HWND form = nullptr;
};

struct TPopupMenu::Impl {};

namespace {

std::map<UINT, TMenuItem*>& Commands() {
  static std::map<UINT, TMenuItem*> commands;
  return commands;
}

UINT NextCommandId() {
  static UINT next = 1000;
  return next++;
}

std::wstring MenuCaption(std::string_view caption) {
  // "&" would mark an accelerator key; the captions are shown as they are.
  std::wstring text;
  for (wchar_t c : win32::Wide(caption)) {
    if (c == L'&') text += L'&';
    text += c;
  }
  return text;
}

void Build(HMENU menu, const TMenuItem& parent) {
  for (const TMenuItem* item : parent.Items()) {
    if (item->IsSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (item->Checked()) flags |= MF_CHECKED;
    if (!item->Enabled()) flags |= MF_GRAYED;
    const std::wstring caption = MenuCaption(item->Caption());
    if (item->Items().empty()) {
      AppendMenuW(menu, flags, item->GetImpl()->id, caption.c_str());
    } else {
      HMENU submenu = CreatePopupMenu();
      Build(submenu, *item);
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), caption.c_str());
    }
  }
}

}  // namespace

namespace win32 {

TMenuItem* MenuItemOfCommand(UINT id) {
  auto found = Commands().find(id);
  return found == Commands().end() ? nullptr : found->second;
}

}  // namespace win32

TMenuItem::TMenuItem(TMenuItem* parent, TComponent* owner, std::string_view caption)
    : TComponent(owner), parent_(parent), caption_(caption), impl_(std::make_unique<Impl>()) {
  impl_->id = NextCommandId();
  Commands()[impl_->id] = this;
}

TMenuItem::~TMenuItem() { Commands().erase(impl_->id); }

void TMenuItem::Changed() {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->impl_->rebuild) root->impl_->rebuild();
}

TMainMenu::TMainMenu(TForm* form) : TComponent(form), impl_(std::make_unique<Impl>()) {
  impl_->form = form->GetImpl()->hwnd;
  items_ = new TMenuItem(nullptr, this, "");
  items_->impl_->rebuild = [this] {
    HMENU bar = CreateMenu();
    Build(bar, *items_);
    HMENU old = GetMenu(impl_->form);
    SetMenu(impl_->form, bar);
    if (old) DestroyMenu(old);
    DrawMenuBar(impl_->form);
  };
  items_->impl_->rebuild();
}

TMainMenu::~TMainMenu() {
  // The items go with this component's owned ones; no more rebuilding.
  items_->impl_->rebuild = nullptr;
  if (IsWindow(impl_->form)) {
    HMENU old = GetMenu(impl_->form);
    SetMenu(impl_->form, nullptr);
    if (old) DestroyMenu(old);
  }
}

TPopupMenu::TPopupMenu(TForm* owner) : TComponent(owner), owner_(owner), impl_(std::make_unique<Impl>()) {
  items_ = new TMenuItem(nullptr, this, "");
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(TPoint screen_point) {
  HWND owner = owner_->GetImpl()->hwnd;
  HMENU menu = CreatePopupMenu();
  Build(menu, *items_);
  // The menu closes when the user clicks elsewhere only if its owner is the
  // foreground window, and it needs a message after it to close at once.
  SetForegroundWindow(owner);
  TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen_point.X,
                   screen_point.Y, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
}
