#pragma once

// The owner of components: a form owns its controls, menus, tray icon and UDP
// component and destroys them with itself, as a form of the class library on
// the desktops this program comes from does. Forms keep plain pointers to
// their components (`Memo1`, `N7`); nothing else deletes them.

#include <vector>

class TComponent {
 public:
  // `owner` takes the new component and deletes it in its own destructor;
  // none: the creator keeps it (a form made on the stack).
  explicit TComponent(TComponent* owner);
  // Deletes what is still owned, and leaves the owner's list.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

 protected:
  // Deletes the owned components, newest first. A window calls it before it
  // goes itself, so its controls never outlive it.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> owned_;
};
