#pragma once

// The Qt widget behind a component of the form layer, for what only Qt's
// side shows: typing into a box, the focus chain, window flags, fonts.

#include "platform/qt/qt_impl.h"

#include <QWidget>

namespace testing_support {

template <class Widget = QWidget>
Widget* QtWidget(const TControl* control) {
  return qobject_cast<Widget*>(qt_forms::WidgetOf(*control));
}

}  // namespace testing_support
