// ringdex.ini written and read again: whatever the file holds, a value
// written under a section and a key reads back as written, the same write
// again leaves the file byte for byte as it was, and every line the file
// held is still there but the one line of that key.
//
// Input: section, a line feed, key, a line feed, value, a line feed, then
// the file's bytes.

#include "common/ini_file.h"
#include "fuzz_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's lines (split at LF, a CR before it dropped), counted.
std::map<std::string, int> Lines(std::string_view text) {
  std::map<std::string, int> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++lines[std::string(line)];
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

// Names and values the settings file can hold as such: no line break, no
// blank at either end, and nothing that would read as another kind of line.
bool Plain(std::string_view text, std::string_view forbidden) {
  if (text.empty() || text.size() > 200) return false;
  if (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t') return false;
  if (text.front() == ';' || text.front() == '[' || text.front() == '"' || text.front() == '\'') return false;
  return std::none_of(text.begin(), text.end(), [&](char c) {
    return c == '\r' || c == '\n' || c == '\0' || static_cast<unsigned char>(c) >= 0x80 ||
           forbidden.find(c) != std::string_view::npos;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string section(input.Field('\n'));
  const std::string key(input.Field('\n'));
  const std::string value(input.Field('\n'));
  const std::string file_bytes(input.Rest());
  if (!Plain(section, "]") || !Plain(key, "=") || !Plain(value, "")) return -1;  // not kept in the corpus

  const std::filesystem::path path = fuzz::ScratchFolder() / "ringdex.ini";
  fuzz::WriteFile(path, file_bytes);
  settings::IniFile ini(path);
  // Reads of whatever the file holds: no crash, no sanitizer finding.
  ini.ReadInteger(section, key, -1);
  ini.ReadString(key, section, "fallback");

  ini.WriteString(section, key, value);
  const std::string written = ReadAll(path);
  if (ini.ReadString(section, key, "") != value) fuzz::Differs("the value written does not read back");

  // Every line of the old file is kept, but the key's own.
  std::map<std::string, int> lost = Lines(file_bytes);
  for (const auto& [line, count] : Lines(written)) {
    if (auto it = lost.find(line); it != lost.end()) it->second -= count;
  }
  int lost_lines = 0;
  for (const auto& [line, count] : lost) lost_lines += std::max(count, 0);
  if (lost_lines > 1) fuzz::Differs("lines of the file other than the key's were lost");

  ini.WriteString(section, key, value);
  if (ReadAll(path) != written) fuzz::Differs("the same write again changed the file");
  return 0;
}
