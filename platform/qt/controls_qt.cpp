// The standard controls on Qt: panel, group box, label, edit box, button,
// radio button and check box, each a widget on its parent's client widget.

#include "platform/forms/controls.h"

#include "platform/forms/error_report.h"
#include "platform/qt/label_fit.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QValidator>
#include <qdrawutil.h>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// A panel draws its outer and inner bevel by hand, one pixel each, so that
// every style shows the same edges.
class BevelPanel : public QWidget {
 public:
  explicit BevelPanel(QWidget* parent) : QWidget(parent) {
    // It may lie over other controls (the call list), which must not show through.
    setAutoFillBackground(true);
  }
  TBevelCut outer = TBevelCut::Raised;
  TBevelCut inner = TBevelCut::None;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect edge = rect();
    for (TBevelCut cut : {outer, inner}) {
      if (cut == TBevelCut::None) continue;
      qDrawShadePanel(&painter, edge, palette(), /*sunken=*/cut == TBevelCut::Lowered, 1);
      edge.adjust(1, 1, -1, -1);
    }
  }
};

// A group box drawn as the form descriptions were laid out for: its title
// inline with the top line of an etched frame, the line running through the
// middle of the title's text and broken around it. Qt's styles put the title
// above the frame instead, and the frame's top line then runs through the
// first control, placed a few pixels below the box's top edge.
class FormGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  static constexpr int kTitleLeft = 8;      // where the title's gap in the line begins
  static constexpr int kTitlePadding = 2;   // the gap on each side of the text

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height() / 2;  // the top line, through the title's middle
    const int right = width() - 2;
    const int bottom = height() - 2;
    const int gap_left = kTitleLeft;
    const int gap_right = title().isEmpty() ? gap_left
                                            : gap_left + 2 * kTitlePadding + metrics.horizontalAdvance(title());
    // An etched edge: a shadow line and, one pixel down and right, a light one.
    for (const auto& [offset, role] : {std::pair{0, QPalette::Mid}, std::pair{1, QPalette::Light}}) {
      painter.setPen(palette().color(role));
      const int top = line + offset;
      painter.drawLine(offset, top, gap_left, top);
      painter.drawLine(gap_right, top, right + offset, top);
      painter.drawLine(offset, top, offset, bottom + offset);
      painter.drawLine(right + offset, top, right + offset, bottom + offset);
      painter.drawLine(offset, bottom + offset, right + offset, bottom + offset);
    }
    if (title().isEmpty()) return;
    const QRect text(gap_left + kTitlePadding, 0, gap_right - gap_left - 2 * kTitlePadding, metrics.height());
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), title(),
                          QPalette::WindowText);
  }
};

// A label that keeps to its designed width or grows with its text.
class FormLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool auto_size = false;
  bool fit = false;

  void Adjust() {
    if (adjusting_) return;
    adjusting_ = true;
    if (auto_size) adjustSize();  // grows to the right from its left edge
    if (fit) {
      setFont(QFont());  // the window's font again, then tightened if need be
      FitTextToWidth(this);
    }
    adjusting_ = false;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (fit && !auto_size) Adjust();
  }

  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    // The window's font changed: fitted again in the new one.
    if (event->type() == QEvent::FontChange && fit) Adjust();
  }

 private:
  bool adjusting_ = false;
};

// Limits a text by its CP932 form, the way it is stored (its length in
// bytes, or a rule of the form's own); a character without a CP932 form
// cannot be typed at all.
class Cp932Validator : public QValidator {
 public:
  Cp932Validator(std::function<bool(std::string_view)> accepts, QObject* parent)
      : QValidator(parent), accepts_(std::move(accepts)) {}

  State validate(QString& input, int&) const override {
    const std::optional<std::string> bytes = ToCp932(input);
    return bytes && accepts_(*bytes) ? Acceptable : Invalid;
  }

 private:
  std::function<bool(std::string_view)> accepts_;
};

class FormEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  bool swallow = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QLineEdit::keyPressEvent(event);
    // The box passes Enter and Escape on; they end here so that no button
    // of the form reacts to them.
    const int key = event->key();
    if (swallow && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) event->accept();
  }
};

template <class Widget>
Widget& WidgetOf(const TControl& control) {
  return static_cast<Widget&>(*qt_forms::WidgetOf(control));
}

QWidget* ClientOf(TWinControl* parent) { return qt_forms::ClientOf(*parent); }

}  // namespace

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, parent) {
  impl_ = std::make_unique<Impl>(this, new BevelPanel(ClientOf(parent)));
}

TPanel::~TPanel() = default;

void TPanel::SetBevel(TBevelCut outer, TBevelCut inner) {
  auto& panel = WidgetOf<BevelPanel>(*this);
  panel.outer = outer;
  panel.inner = inner;
  const int width = (outer != TBevelCut::None) + (inner != TBevelCut::None);
  panel.setContentsMargins(width, width, width, width);
  panel.update();
}

TGroupBox::TGroupBox(TWinControl* parent, std::string_view caption) : TWinControl(parent, parent) {
  impl_ = std::make_unique<Impl>(this, new FormGroupBox(ToQString(caption), ClientOf(parent)));
}

TGroupBox::~TGroupBox() = default;

std::string TGroupBox::Caption() const { return ToCp932Lossy(WidgetOf<QGroupBox>(*this).title()); }

TLabel::TLabel(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  impl_ = std::make_unique<Impl>(this, new FormLabel(ToQString(caption), ClientOf(parent)));
  WidgetOf<FormLabel>(*this).setTextFormat(Qt::PlainText);
}

TLabel::~TLabel() = default;

void TLabel::SetCaption(std::string_view caption) {
  auto& label = WidgetOf<FormLabel>(*this);
  label.setText(ToQString(caption));
  label.Adjust();
}

std::string TLabel::Caption() const { return ToCp932Lossy(WidgetOf<FormLabel>(*this).text()); }

void TLabel::SetAutoSize(bool auto_size) {
  auto& label = WidgetOf<FormLabel>(*this);
  label.auto_size = auto_size;
  label.Adjust();
}

void TLabel::SetFitToWidth(bool fit) {
  auto& label = WidgetOf<FormLabel>(*this);
  label.fit = fit;
  label.Adjust();
}

TEdit::TEdit(TWinControl* parent) : TControl(parent, parent) {
  auto* edit = new FormEdit(ClientOf(parent));
  impl_ = std::make_unique<Impl>(this, edit);
  // Changes by the user only, once the validator took them; not setText's.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this] {
    if (OnChange) error_report::Guard(OnChange);
  });
}

TEdit::~TEdit() = default;

void TEdit::ShowText(std::string_view utf8) {
  WidgetOf<FormEdit>(*this).setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string TEdit::ShownText() const { return ToUtf8Marked(WidgetOf<FormEdit>(*this).text()); }

void TEdit::SetMaxBytes(std::size_t max_bytes) {
  auto& edit = WidgetOf<FormEdit>(*this);
  delete edit.validator();
  if (max_bytes == 0) {
    edit.setValidator(nullptr);
    edit.setMaxLength(32767);
    return;
  }
  edit.setMaxLength(static_cast<int>(max_bytes));  // never more characters than bytes
  edit.setValidator(new Cp932Validator([max_bytes](std::string_view bytes) { return bytes.size() <= max_bytes; }, &edit));
}

void TEdit::SetAcceptance(std::function<bool(std::string_view cp932)> accepts) {
  auto& edit = WidgetOf<FormEdit>(*this);
  delete edit.validator();
  edit.setMaxLength(32767);
  edit.setValidator(new Cp932Validator(std::move(accepts), &edit));
}

void TEdit::SetReadOnly(bool read_only) { WidgetOf<FormEdit>(*this).setReadOnly(read_only); }

void TEdit::SetSwallowEnterAndEscape(bool swallow) { WidgetOf<FormEdit>(*this).swallow = swallow; }

TButton::TButton(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto* button = new QPushButton(ToQString(caption), ClientOf(parent));
  // Enter presses only the form's default button, never the focused one.
  button->setAutoDefault(false);
  impl_ = std::make_unique<Impl>(this, button);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

TButton::~TButton() = default;

void TButton::SetCaption(std::string_view caption) { WidgetOf<QPushButton>(*this).setText(ToQString(caption)); }

std::string TButton::Caption() const { return ToCp932Lossy(WidgetOf<QPushButton>(*this).text()); }

// Qt's radio buttons are exclusive among the children of one parent widget.
TRadioButton::TRadioButton(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  auto* button = new QRadioButton(ToQString(caption), ClientOf(parent));
  impl_ = std::make_unique<Impl>(this, button);
  // A click, the space key, or an arrow key that moves the choice.
  QObject::connect(button, &QRadioButton::clicked, button, [this] { Click(); });
}

TRadioButton::~TRadioButton() = default;

std::string TRadioButton::Caption() const { return ToCp932Lossy(WidgetOf<QRadioButton>(*this).text()); }

void TRadioButton::SetChecked(bool checked) { WidgetOf<QRadioButton>(*this).setChecked(checked); }

bool TRadioButton::Checked() const { return WidgetOf<QRadioButton>(*this).isChecked(); }

TCheckBox::TCheckBox(TWinControl* parent, std::string_view caption) : TControl(parent, parent) {
  impl_ = std::make_unique<Impl>(this, new QCheckBox(ToQString(caption), ClientOf(parent)));
}

TCheckBox::~TCheckBox() = default;

std::string TCheckBox::Caption() const { return ToCp932Lossy(WidgetOf<QCheckBox>(*this).text()); }

void TCheckBox::SetChecked(bool checked) { WidgetOf<QCheckBox>(*this).setChecked(checked); }

bool TCheckBox::Checked() const { return WidgetOf<QCheckBox>(*this).isChecked(); }
