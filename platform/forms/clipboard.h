#pragma once

// The system's clipboard: a text put there for other programs to paste.

#include <string_view>

namespace clipboard {

// Replaces what the clipboard holds with `cp932` as text.
void SetText(std::string_view cp932);

}  // namespace clipboard
