#pragma once

// The system's clipboard, for a text that another program may paste: the
// number of a call. Texts are CP932; the clipboard holds the system's
// Unicode text (Qt: QClipboard; Windows: CF_UNICODETEXT).

#include <optional>
#include <string>
#include <string_view>

namespace clipboard {

// Puts `cp932` on the clipboard in place of what it held. False when the
// clipboard could not be had (another program holds it open).
bool SetText(std::string_view cp932);

// The clipboard's text as CP932 ('?' for characters CP932 lacks); none when
// it holds no text.
std::optional<std::string> Text();

}  // namespace clipboard
