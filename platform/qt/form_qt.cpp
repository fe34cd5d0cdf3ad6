// Forms on Qt: a top-level main window whose central widget is the client
// area, placed by its frame (FramePlacement), with modal showing in a
// nested event loop; close requests and keys go to the form's rules.

#include "platform/forms/form.h"

#include "platform/forms/controls.h"
#include "platform/forms/error_report.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_frame.h"
#include "platform/qt/window_manager.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Carries a form on a main window: the window passes close, show, activation and key events to the
// form, and the form's methods act on the window through the implementation object. Window and
// form point at each other; the form's destructor clears the window's pointer, after which the
// event handlers leave the form alone. Outer bounds go through a placement object once there is
// one. A modal showing runs a nested loop that a non-zero result ends.
class FormWindow;

struct FormImpl : TControl::Impl {
  FormImpl(TForm* form, FormWindow* window, TBorderStyle style);

  void SetBounds(const TRect& bounds) override;
  TRect Bounds() const override;
  void SetVisible(bool visible) override;
  // Qt counts a minimized window as visible, so this stays true while the form is minimized.
  bool Visible() const override { return widget->isVisible(); }

  QMainWindow& Window() const { return static_cast<QMainWindow&>(*widget); }
  void ApplyFlags();

  TForm& form;
  TBorderStyle style;
  bool in_taskbar = true;
  // Null until SetBounds or SetCentredOnScreen asks for a place; until then Bounds reads the
  // window's frame.
  FramePlacement* placement = nullptr;
  bool modal = false;
  // Zero means that no result has been given yet.
  int modal_result = 0;
  // Points at a local of ShowModal, so it is set only while that loop runs.
  QEventLoop* modal_loop = nullptr;
};

// The cast holds because TForm's constructor puts a FormImpl into impl_.
FormImpl& Of(const TForm& form) { return static_cast<FormImpl&>(*form.GetImpl()); }

class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(QWidget* owner) : QMainWindow(owner) {}
  TForm* form = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the window open, which is also what happens when no form is
    // attached.
    if (form && form->CloseRequested()) {
      event->accept();
    } else {
      event->ignore();
    }
  }

  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    if (form && form->OnShow) error_report::Guard(form->OnShow);
  }

  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    // Qt sends this event when activation is lost as well; isActiveWindow lets only the gain
    // through.
    if (form && event->type() == QEvent::ActivationChange && isActiveWindow() && form->OnActivate) {
      error_report::Guard(form->OnActivate);
    }
  }

  // Keys arrive here only when the focused child passed them on, so an edit box that swallows
  // Enter and Escape keeps them from the form.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (form) form->EnterPressed();
        event->accept();
        return;
      case Qt::Key_Escape:
        if (form) form->EscapePressed();
        event->accept();
        return;
      default:
        QMainWindow::keyPressEvent(event);
    }
  }
};

FormImpl::FormImpl(TForm* form, FormWindow* window, TBorderStyle style)
    : Impl(form, window), form(*form), style(style) {
  window->form = form;
  // The base constructor made the window itself the client; child controls belong on the central
  // widget instead.
  client = new QWidget(window);
  window->setCentralWidget(client);
  // The background is the system's button face, as in a dialog.
  window->setBackgroundRole(QPalette::Button);
  ApplyFlags();
}

void FormImpl::ApplyFlags() {
  Qt::WindowFlags flags;
  switch (style) {
    case TBorderStyle::SizeableNoIcons:
      flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      // A tool window has no taskbar button.
      if (!in_taskbar) flags |= Qt::Tool;
      break;
    case TBorderStyle::Dialog:
      flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
              Qt::MSWindowsFixedSizeDialogHint;
      break;
    case TBorderStyle::Sizeable:
      // The window manager's whole frame.
      flags = Qt::Window;
      if (!in_taskbar) flags |= Qt::Tool;
      break;
  }
  // Qt hides a window whose flags change; the caller shows it again.
  if (widget->windowFlags() != flags) widget->setWindowFlags(flags);
}

// The first call makes the placement; later ones, or one after SetCentredOnScreen, move the
// existing one.
void FormImpl::SetBounds(const TRect& b) {
  const QRect outer(b.Left, b.Top, b.Width, b.Height);
  if (placement) {
    placement->SetOuterBounds(outer);
  } else {
    placement = FramePlacement::KeepOuterBounds(widget, outer);
  }
}

TRect FormImpl::Bounds() const {
  const QRect outer = placement ? placement->OuterBounds() : widget->frameGeometry();
  return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void FormImpl::SetVisible(bool visible) {
  if (visible && style == TBorderStyle::Dialog && !widget->isVisible()) {
    window_manager::KeepOnlyTheCloseButton(*widget);
  }
  if (!visible) {
    widget->hide();
  } else if (widget->isMinimized()) {
    // A plain show() would leave the window minimized.
    widget->showNormal();
  } else {
    widget->show();
  }
}

}  // namespace

TForm::TForm(TBorderStyle style, TForm* owner) : TWinControl(nullptr, owner) {
  auto* window = new FormWindow(owner ? owner->GetImpl()->widget.data() : nullptr);
  impl_ = std::make_unique<FormImpl>(this, window, style);
  // Child widgets inherit this font, and a fitted label returns to it before it is tightened
  // again.
  window->setFont(qt_forms::FontFor(TFont{}));
}

// Qt deletes a window along with its owner's, so the pointer may already be null here.
TForm::~TForm() {
  // From here on no event reaches the derived form's handlers: they are gone.
  if (auto* window = static_cast<FormWindow*>(impl_->widget.data())) window->form = nullptr;
}

void TForm::SetCaption(std::string_view caption) { impl_->widget->setWindowTitle(ToQString(caption)); }

std::string TForm::Caption() const { return ToCp932Lossy(impl_->widget->windowTitle()); }

void TForm::SetClientSize(int width, int height) {
  if (Of(*this).style == TBorderStyle::Dialog) {
    impl_->widget->setFixedSize(width, height);
  } else {
    impl_->widget->resize(width, height);
  }
}

void TForm::SetCentredOnScreen(bool centred) {
  if (centred) Of(*this).placement = FramePlacement::CentreOnScreen(impl_->widget);
}

// A Dialog form gets the same flags either way, as that style does not look at in_taskbar.
void TForm::SetShowInTaskbar(bool show) {
  FormImpl& impl = Of(*this);
  impl.in_taskbar = show;
  impl.ApplyFlags();
}

void TForm::ShowNormal() { impl_->widget->showNormal(); }

void TForm::Minimize() { impl_->widget->showMinimized(); }

void TForm::BringToFront() {
  QWidget& window = *impl_->widget;
  if (window.isMinimized()) {
    window.showNormal();
  } else {
    window.show();
  }
  // Raising and activating need a window that is on screen, hence the showing first.
  window.raise();
  window.activateWindow();
}

bool TForm::IsMinimized() const { return impl_->widget->isMinimized(); }

void TForm::Refresh() { impl_->widget->update(); }

int TForm::ShowModal() {
  FormImpl& impl = Of(*this);
  impl.modal = true;
  impl.modal_result = 0;
  impl.widget->setWindowModality(Qt::ApplicationModal);
  impl.widget->show();
  // OnShow runs inside show() and may already set a result. With SetModalResult(2) there,
  // modal_loop is still null and nothing is told to quit, so entering the loop now would miss that
  // request.
  if (impl.modal_result == 0 && impl.widget->isVisible()) {
    // A nested loop: datagrams and tray messages are handled meanwhile.
    QEventLoop loop;
    impl.modal_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    impl.modal_loop = nullptr;
  }
  // Hidden first, because Qt ignores a change of modality on a visible window.
  impl.widget->hide();
  impl.widget->setWindowModality(Qt::NonModal);
  impl.modal = false;
  return impl.modal_result;
}

// Zero is stored but does not end the loop. The loop ends only after the running handler returns,
// so setting 1 and then 2 in one handler makes ShowModal return 2.
void TForm::SetModalResult(int result) {
  FormImpl& impl = Of(*this);
  impl.modal_result = result;
  if (result != 0 && impl.modal_loop) impl.modal_loop->quit();
}

int TForm::ModalResult() const { return Of(*this).modal_result; }

// Passes through closeEvent, so CloseRequested can still refuse.
void TForm::Close() { impl_->widget->close(); }

bool TForm::ShowingModal() const { return Of(*this).modal; }

void TForm::ShowAsDefault(TButton& button, bool is_default) {
  static_cast<QPushButton*>(qt_forms::WidgetOf(button))->setDefault(is_default);
}

// Qt gives a widget that takes the focus in a window not yet active the
// focus when the window becomes active, and keeps each window's focus
// widget across activations.
void TForm::SetActiveControl(TControl* control) { qt_forms::WidgetOf(*control)->setFocus(Qt::OtherFocusReason); }

// Each call places the second widget after the first, so the pairs must go front to back: A, B, C
// gives (A, B), then (B, C). An empty or single-entry list changes nothing.
void TForm::SetTabOrder(std::initializer_list<TControl*> order) {
  const TControl* previous = nullptr;
  for (const TControl* control : order) {
    if (previous) QWidget::setTabOrder(qt_forms::WidgetOf(*previous), qt_forms::WidgetOf(*control));
    previous = control;
  }
}
