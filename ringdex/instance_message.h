#pragma once

// What the logger reports when its one-instance guard cannot be taken (CP932):
// "二重起動を防ぐためのファイルを使えないため、起動できません: <lock file> (<why>)",
// the reason in the system's words.

#include <filesystem>
#include <string>
#include <string_view>

std::string InstanceLockMessage(const std::filesystem::path& lock_file, std::string_view problem);
