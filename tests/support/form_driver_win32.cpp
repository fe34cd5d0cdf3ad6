#include "support/form_driver.h"

namespace testing_support {

// The test command starts the programs on its own display (under Wine, a
// private X server): nothing to choose here.
void PrepareTestDisplay() {}

}  // namespace testing_support
