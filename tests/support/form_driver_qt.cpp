#include "support/form_driver.h"

#include <cstdlib>

namespace testing_support {

void PrepareTestDisplay() {
  // Without a display the widgets run offscreen, so the tests run the same
  // on a desktop and in CI.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace testing_support
