#pragma once

// The base of everything that has a window: forms and the controls on them.
// A control is placed on a parent (a form, a panel or a group box) that also
// owns it; positions are pixels in the parent's client area, as in the form
// descriptions. Every text is CP932 bytes; the toolkit converts at its edge.
//
// Each toolkit keeps its part behind `Impl` (a QWidget, an HWND), so this
// header compiles for both. Event handlers are std::function members; a
// handler that throws is shown by the standard error report, and the program
// goes on.

#include "platform/forms/component.h"
#include "platform/forms/types.h"

#include <memory>

class TWinControl;

// How a control follows its parent's size. Top: at the top of the parent,
// over its whole width, at the height its bounds give; the Top controls of
// one parent stand one below the other in the order they were aligned.
// Client: over what the Top controls leave of the parent.
enum class TAlign { None, Top, Client };

class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }

  void SetBounds(int left, int top, int width, int height);
  TRect Bounds() const;
  // Top or Client: the control follows its parent's size (see TAlign).
  void SetAlign(TAlign align);

  void Show();
  void Hide();
  void SetVisible(bool visible);
  bool Visible() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;
  // Whether Tab stops on the control.
  void SetTabStop(bool tab_stop);
  void SetFocus();
  // A font of the control's own; without one it uses its parent's.
  void SetFont(const TFont& font);

  // The toolkit's part, for the toolkit's own code only.
  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 protected:
  // Deletes the toolkit's part where its type is known (the toolkit's own
  // files), so that this header and control.cpp need none of it.
  struct ImplDeleter {
    ImplDeleter() = default;
    template <class Made>
    ImplDeleter(std::default_delete<Made>) {}  // from the toolkit's std::make_unique
    void operator()(Impl* impl) const;
  };

  // The toolkit part is made by the derived class's constructor.
  TControl(TWinControl* parent, TComponent* owner);
  std::unique_ptr<Impl, ImplDeleter> impl_;

 private:
  TWinControl* parent_;
};

// A control that holds other controls: the form, a panel, a group box.
class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};
