#include "common/ini_file.h"

#include "common/texts.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/write_permission.h"
#include "platform/cp932.h"
#include "platform/data_file.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

namespace settings {
namespace {

constexpr std::size_t kMaxTextBytes = 2047;
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Names match without regard to ASCII letter case. The second byte of a
// two-byte character is compared as it is: folding it would make two
// different Japanese characters (such as \x83\x41 and \x83\x61) one name.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (cp932::IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
      return false;
    }
  }
  return true;
}

// One line of the file: where its content lies and where the next line starts.
// The line end (LF or CR LF) lies between `end` and `next`.
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
  bool terminated;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t lf = text.find('\n', begin);
    bool terminated = lf != std::string_view::npos;
    std::size_t stop = terminated ? lf : text.size();
    std::size_t end = (stop > begin && text[stop - 1] == '\r') ? stop - 1 : stop;
    std::size_t next = terminated ? lf + 1 : text.size();
    lines.push_back({begin, end, next, terminated});
    begin = next;
  }
  return lines;
}

enum class Kind { Other, Section, Key };

struct ParsedLine {
  Kind kind = Kind::Other;
  std::string_view name;   // section or key name, without blanks
  std::string_view value;  // key lines: everything after the first '='
};

// The last ']' of a section line; a ']' that is the second byte of a
// two-byte character does not close the name.
std::size_t FindClosingBracket(std::string_view s) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size();) {
    if (cp932::IsLeadByte(static_cast<unsigned char>(s[i]))) {
      i += 2;
      continue;
    }
    if (s[i] == ']') found = i;
    ++i;
  }
  return found;
}

ParsedLine Parse(std::string_view content) {
  std::string_view s = Trim(content);
  if (s.empty() || s.front() == ';') return {};
  if (s.front() == '[') {
    std::size_t close = FindClosingBracket(s);
    if (close == std::string_view::npos) return {};
    return {Kind::Section, Trim(s.substr(1, close - 1)), {}};
  }
  // '=' (0x3D) is never the second byte of a two-byte character.
  std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return {};
  return {Kind::Key, Trim(s.substr(0, eq)), s.substr(eq + 1)};
}

// Where a section and a key of it lie in the file. Only the first section of a
// name counts, and within it the first line of a key, as with Windows.
struct Location {
  std::optional<std::size_t> section;   // index of the section's header line
  std::optional<std::size_t> key;       // index of the key's line
  std::optional<std::size_t> last_key;  // index of the section's last key line
  std::string_view raw_value;
};

Location Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
  Location at;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ParsedLine p = Parse(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (p.kind == Kind::Section) {
      if (inside) break;
      if (SameName(p.name, section)) {
        inside = true;
        at.section = i;
      }
    } else if (p.kind == Kind::Key && inside) {
      at.last_key = i;
      if (!at.key && SameName(p.name, key)) {
        at.key = i;
        at.raw_value = p.value;
      }
    }
  }
  return at;
}

// The value as a read returns it: blanks at both ends gone, then one pair of
// matching quotes around the whole value, then cut to the length limit.
std::string CleanValue(std::string_view raw) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(cp932::CutAtCharBoundary(v, kMaxTextBytes));
}

std::optional<std::int32_t> ParseInteger(std::string_view s) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // Hexadecimal is a 32-bit pattern, so 0xFFFFFFFF reads as -1.
    std::uint32_t bits = 0;
    auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return static_cast<std::int32_t>(bits);
  }
  // An optional sign, then decimal digits only.
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes only a minus sign
  std::int32_t value = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return value;
}

// Ends the last line of `text`, if it has no line end yet, so that a line can follow.
void EndLastLine(std::string& text) {
  if (text.empty() || text.back() == '\n') return;
  text += text.back() == '\r' ? "\n" : kLineEnd;
}

std::optional<std::string> Lookup(const std::filesystem::path& path, std::string_view section,
                                  std::string_view key) {
  const data_file::Contents file = data_file::Read(path);
  if (!file.Read()) return std::nullopt;
  const std::string_view text = file.View();
  Location at = Locate(text, SplitLines(text), section, key);
  if (!at.key) return std::nullopt;
  return CleanValue(at.raw_value);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  std::optional<std::string> value = Lookup(path_, section, key);
  if (!value) return fallback;
  return ParseInteger(*value).value_or(fallback);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  std::optional<std::string> value = Lookup(path_, section, key);
  if (!value) {
    // As the profile functions do: a fallback loses its trailing spaces.
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
    return std::string(cp932::CutAtCharBoundary(fallback, kMaxTextBytes));
  }
  return *value;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path_, ec);
  if (ec) full = path_;
  // A link to the settings file stays a link: the file it names is replaced.
  const std::filesystem::path target = atomic_file::WriteTarget(full);
  auto fail = [&full](std::error_code reason) {
    return WriteError(cp932::FromPath(full) + " " + std::string(settings_texts::kCannotWrite), reason);
  };

  FolderLock lock(target.parent_path());
  const data_file::Contents old = data_file::Read(target);
  // Without the old content its unknown lines would be lost: better not write.
  if (old.status == data_file::Status::kUnreadable) throw fail(old.error);
  if (old.Read()) {
    if (const std::error_code refused = write_permission::ExistingFileRefusesWrites(target)) throw fail(refused);
  }
  std::string text(old.View());

  std::string line;
  line.reserve(key.size() + 1 + value.size() + kLineEnd.size());
  line.append(key).append("=").append(value).append(kLineEnd);

  std::vector<Line> lines = SplitLines(text);
  Location at = Locate(text, lines, section, key);
  if (at.key) {
    const Line& old = lines[*at.key];
    text.replace(old.begin, old.next - old.begin, line);
  } else if (at.section) {
    const Line& after = lines[at.last_key.value_or(*at.section)];
    if (after.terminated) {
      text.insert(after.next, line);
    } else {
      EndLastLine(text);
      text += line;
    }
  } else {
    EndLastLine(text);
    text.append("[").append(section).append("]").append(kLineEnd).append(line);
  }

  if (const std::error_code ec = atomic_file::Replace(target, text)) throw fail(ec);
}

}  // namespace settings
