#include "ringdex/search_panel.h"

#include "platform/cp932.h"
#include "platform/label_fit.h"
#include "platform/qt_text.h"
#include "ringdex/phone_search.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// Limits a text by its length in CP932 bytes, the way the number is stored
// and looked up; a character without a CP932 form cannot be typed at all.
class Cp932LengthValidator : public QValidator {
 public:
  Cp932LengthValidator(std::size_t max_bytes, QObject* parent) : QValidator(parent), max_bytes_(max_bytes) {}

  State validate(QString& input, int&) const override {
    const std::optional<std::string> bytes = ToCp932(input);
    if (!bytes || bytes->size() > max_bytes_) return Invalid;
    return Acceptable;
  }

 private:
  std::size_t max_bytes_;
};

QPushButton* PlainButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  // Enter in the number box must not search, whatever window hosts the panel.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

TSearchPanel::TSearchPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  // It lies over the call list, which must not show through.
  setAutoFillBackground(true);
  setGeometry(88, 40, 241, 57);

  Label1 = new QLabel(QStringLiteral("登録されている電話番号を検索します"), this);
  Label1->setGeometry(8, 8, 191, 12);
  FitTextToWidth(Label1);  // in the window's font, which the panel has from its parent

  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(16, 27, 121, 20);
  Edit1->setMaxLength(static_cast<int>(calllog::kSearchMaxBytes));  // never more characters than bytes
  Edit1->setValidator(new Cp932LengthValidator(calllog::kSearchMaxBytes, Edit1));

  Button1 = PlainButton(QStringLiteral("検索"), this);
  Button1->setGeometry(144, 24, 43, 25);
  Button2 = PlainButton(QStringLiteral("終了"), this);
  Button2->setGeometry(192, 24, 41, 25);

  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button2);

  hide();
}

std::string TSearchPanel::TypedText() const {
  const QString text = Edit1->text();
  if (std::optional<std::string> bytes = ToCp932(text)) return *bytes;
  // Only text set from code can get here; the validator refuses it when typed.
  return cp932::FromUtf8Lossy(text.toStdString());
}

void TSearchPanel::keyPressEvent(QKeyEvent* event) {
  // The number box passes Enter and Escape on; they end here so that no
  // default or cancel button of the host window reacts to them.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

void TSearchPanel::showEvent(QShowEvent* event) {
  // The call list may have been created after the panel; the panel stays on top.
  raise();
  QFrame::showEvent(event);
}
