#pragma once

// The form layer's own Japanese texts as CP932 bytes. Each is written as
// byte escapes, with the text it stands for beside it; a test checks every
// one against its UTF-8 form.

#include <string_view>

namespace forms_texts {

// The font of every form description of these programs, and so of every
// form and control that names none of its own.
inline constexpr std::string_view kDefaultFontName = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";  // ＭＳ Ｐゴシック

}  // namespace forms_texts
