// Controls on Qt: every control is a widget, placed on its parent's client
// widget at its designed place; the widget knows its control by a property.

#include "platform/forms/control.h"

#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr char kControlProperty[] = "ringdex.control";

}  // namespace

TControl::Impl::Impl(TControl* control, QWidget* widget)
    : control(control), widget(widget), client(widget) {
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

TControl::Impl::~Impl() { delete widget.data(); }

TControl* TControl::Impl::Of(const QWidget* widget) {
  return widget ? static_cast<TControl*>(widget->property(kControlProperty).value<void*>()) : nullptr;
}

void TControl::Impl::SetBounds(const TRect& b) { widget->setGeometry(b.Left, b.Top, b.Width, b.Height); }

TRect TControl::Impl::Bounds() const {
  const QRect g = widget->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

void TControl::Impl::SetVisible(bool visible) {
  // A control shown over others (the search panel over the call list) comes to the top.
  if (visible) widget->raise();
  widget->setVisible(visible);
}

// The control's own state, whether or not its form is shown.
bool TControl::Impl::Visible() const { return !widget->isHidden(); }

namespace qt_forms {

QWidget* WidgetOf(const TControl& control) { return control.GetImpl()->widget; }

QWidget* ClientOf(const TWinControl& parent) { return parent.GetImpl()->client; }

QFont FontFor(const TFont& font) {
  QStringList families{ToQString(font.Name)};
  // Where the named font is missing, the Japanese faces of the same pitch
  // that a Linux desktop has, the first one installed winning.
  const QStringList fallbacks =
      font.FixedPitch ? QStringList{QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")}
                      : QStringList{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                    QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")};
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  families << fallbacks.first();
  for (const QString& fallback : fallbacks.mid(1)) {
    if (japanese.contains(fallback)) families << fallback;
  }
  if (!japanese.isEmpty()) families << japanese.first();
  QFont made;
  made.setFamilies(families);
  made.setStyleHint(font.FixedPitch ? QFont::TypeWriter : QFont::SansSerif);
  made.setPixelSize(font.Height);
  return made;
}

}  // namespace qt_forms

void TControl::ImplDeleter::operator()(Impl* impl) const { delete impl; }

void TControl::SetBounds(int left, int top, int width, int height) {
  impl_->SetBounds({left, top, width, height});
}

TRect TControl::Bounds() const { return impl_->Bounds(); }

void TControl::SetAlign(TAlign align) {
  impl_->align = align;
  if (align == TAlign::None || !parent_) return;
  // The parent's client widget lays its aligned controls out one below the
  // other: the Top ones at their height, then the Client ones over the rest.
  QWidget* client = qt_forms::ClientOf(*parent_);
  if (!client->layout()) {
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  auto* layout = static_cast<QVBoxLayout*>(client->layout());
  if (align == TAlign::Client) {
    layout->addWidget(impl_->widget, 1);
    return;
  }
  impl_->widget->setFixedHeight(impl_->widget->height());
  int at = 0;
  for (; at < layout->count(); ++at) {
    const TControl* placed = TControl::Impl::Of(layout->itemAt(at)->widget());
    if (placed && placed->GetImpl()->align == TAlign::Client) break;
  }
  layout->insertWidget(at, impl_->widget, 0);
}

void TControl::SetVisible(bool visible) { impl_->SetVisible(visible); }
bool TControl::Visible() const { return impl_->Visible(); }

void TControl::SetEnabled(bool enabled) { impl_->widget->setEnabled(enabled); }
bool TControl::Enabled() const { return impl_->widget->isEnabled(); }

void TControl::SetTabStop(bool tab_stop) {
  impl_->widget->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetFocus() { impl_->widget->setFocus(); }

void TControl::SetFont(const TFont& font) { impl_->widget->setFont(qt_forms::FontFor(font)); }
