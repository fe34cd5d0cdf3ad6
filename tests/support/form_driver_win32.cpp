#include "support/form_driver.h"

#include "platform/forms/controls.h"
#include "platform/win32/win32_impl.h"

namespace testing_support {

// The test command starts the programs on its own display (under Wine, a
// private X server): nothing to choose here.
void PrepareTestDisplay() {}

void EnterText(TEdit& edit, std::string_view utf8) {
  // The box hears of the change (EN_CHANGE) as after a paste.
  SetWindowTextW(edit.GetImpl()->hwnd, win32::WideFromUtf8(utf8).c_str());
}

}  // namespace testing_support
