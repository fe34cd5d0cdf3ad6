#pragma once

// The application title (CP932 bytes): "Yobelo" at start, a call's notice line
// later, the search mode while a search message is open. It is the caption of
// every message box.

#include <string>
#include <string_view>

namespace application {

const std::string& Title();
void SetTitle(std::string_view cp932_title);

}  // namespace application
