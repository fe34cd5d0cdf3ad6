#pragma once

// Which file lies under a name: the same number while the file stays, a
// new one once another file was put in its place (a replace, a copy).

#include <cstdint>
#include <filesystem>

namespace testing_support {

// 0 when nothing can be opened under the name.
std::uint64_t FileIdentity(const std::filesystem::path& file);

}  // namespace testing_support
