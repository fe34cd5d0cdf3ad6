// The toolkit-free part of every control: its place among its parent's and
// its owner's components, and showing and hiding as a change of visibility.

#include "platform/forms/control.h"

TControl::TControl(TWinControl* parent, TComponent* owner) : TComponent(owner), parent_(parent) {}

TControl::~TControl() {
  // The controls on this one go first, while its own window still stands.
  DestroyComponents();
  impl_.reset();
}

void TControl::Show() { SetVisible(true); }

void TControl::Hide() { SetVisible(false); }
