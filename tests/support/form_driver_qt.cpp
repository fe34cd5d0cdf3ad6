#include "support/form_driver.h"

#include "platform/forms/controls.h"
#include "platform/qt/qt_impl.h"

#include <QLineEdit>

#include <cstdlib>

namespace testing_support {
namespace {

template <class Widget>
Widget& WidgetOf(const TControl& control) {
  return *qobject_cast<Widget*>(qt_forms::WidgetOf(control));
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

void PrepareTestDisplay() {
  // Without a display the widgets run offscreen, so the tests run the same
  // on a desktop and in CI.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void EnterText(TEdit& edit, std::string_view utf8) {
  auto& box = WidgetOf<QLineEdit>(edit);
  box.selectAll();
  box.insert(FromUtf8(utf8));
}

}  // namespace testing_support
