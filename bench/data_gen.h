#pragma once

// Benchmark data made on the spot, in CP932 like the office's own files: phone
// books with Japanese names, an area-code file, a long history and a master
// phone book. The content is fixed by a seed, so every run measures the same
// bytes. Numbers are laid out so that the benchmarked look-ups are the worst
// case: the last entry of a phone book is the only word holding its number and
// only the last area record matches it; the absent number matches nothing.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace bench {

// A fresh folder under `base` (the system's temporary folder unless given),
// removed with all it holds when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "ringdex-bench",
                         const std::filesystem::path& base = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

enum class LineEnd { CrLf, Lf };

struct PhoneBookFacts {
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::string last_number;    // held by the last entry only
  std::string absent_number;  // held by no entry, starts with no area prefix
};

// `entries` words "number,name", one per line. At most 100,000 entries keep
// every number unique.
PhoneBookFacts WritePhoneBook(const std::filesystem::path& file, std::size_t entries,
                              LineEnd line_end = LineEnd::CrLf);

// Entries until the file holds at least `min_bytes` bytes, LF line ends (as a
// master kept on a file server by another system might be).
PhoneBookFacts WriteMasterPhoneBook(const std::filesystem::path& file,
                                    std::size_t min_bytes = std::size_t{1} << 20);

// `records` words "exchange,prefix,split,area", CR LF. The prefixes are
// 01000, 01001, ... in file order. Returns the file's size.
std::size_t WriteAreaCodes(const std::filesystem::path& file, std::size_t records = 2000);

// A call list of `lines` lines, newest first, CR LF: call lines with and
// without names, withheld calls and start/stop markers. Returns the size.
std::size_t WriteHistory(const std::filesystem::path& file, std::size_t lines);

// The same number of lines as a file's text would load into the call list.
std::size_t CountLines(const std::filesystem::path& file);

// The lines of a settings file as the programs write it: each one ends
// with CR LF.
std::string CrLfLines(std::initializer_list<std::string> lines);

std::string ReadWhole(const std::filesystem::path& file);
void WriteWhole(const std::filesystem::path& file, const std::string& bytes);

}  // namespace bench
