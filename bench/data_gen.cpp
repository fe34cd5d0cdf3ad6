/*
 * Builds phone books, area-code files and call histories as CP932 text in memory, then hands each
 * finished text to WriteWhole. Each generator seeds its own random engine with a constant and
 * takes remainders of its raw output, so one draw added, dropped or moved changes all the content
 * after it. The Japanese texts are converted on first use and then kept. AreaPrefix ties the files
 * together: landlines in the phone book and history use the prefixes that the area-code file
 * lists. The file helpers at the end work on raw bytes and convert nothing.
 */
#include "data_gen.h"

#include "platform/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace bench {
namespace {

// Converted once: the generator writes CP932 bytes only.
std::vector<std::string> Sjis(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> out;
  for (std::string_view text : utf8) {
    // A character that CP932 lacks stops the run here instead of reaching a data file as a damaged
    // byte.
    auto bytes = cp932::FromUtf8(text);
    if (!bytes) throw std::runtime_error("no CP932 form for a benchmark text");
    out.push_back(*bytes);
  }
  return out;
}

const std::vector<std::string>& FamilyNames() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The list's length feeds a remainder in EntryName: adding or removing a name changes the
  // generated files.
  static const auto names = Sjis({"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺",
                                  "中村", "小林", "加藤", "吉田", "山本", "松本", "井上",
                                  "木村", "清水", "山口", "池田", "橋本", "石川", "前田",
                                  "藤田", "岡田", "後藤", "長谷川", "村上", "近藤", "斎藤"});
  return names;
}

// Trades, or a given name after a full-width space (not white space for the lookup).
const std::vector<std::string>& NameTails() {
  static const auto tails = Sjis({"商店", "工務店", "建設", "歯科医院", "内科クリニック",
                                  "不動産", "運送", "電機", "食堂", "印刷所", "書店",
                                  "保険事務所", "税理士事務所", "米穀店", "酒店", "鮮魚店",
                                  "　太郎", "　花子", "　一郎", "　美咲", "　健二", "　由美",
                                  "（株）", "総業", "物産", "設計事務所"});
  return tails;
}

const std::vector<std::string>& PlaceNames() {
  static const auto places = Sjis({"中央", "北", "南", "東", "西", "本町", "駅前", "港",
                                   "山手", "川口", "大宮", "浦和", "桜木", "緑", "若葉",
                                   "旭", "栄", "松原", "青葉", "泉", "朝日", "富士見"});
  return places;
}

const std::vector<std::string>& AreaSuffixes() {
  static const auto suffixes = Sjis({"町", "市", "村", "台", "丘", "浜"});
  return suffixes;
}

const std::string& StartMarker() {
  // Copies the one element out, since the vector it comes from is gone at the end of this
  // statement.
  static const std::string marker = Sjis({"----起動----"})[0];
  return marker;
}

const std::string& StopMarker() {
  static const std::string marker = Sjis({"----終了----"})[0];
  return marker;
}

const std::string& WithheldText() {
  static const std::string text = Sjis({"非通知/表示圏外/公衆電話"})[0];
  return text;
}

// Pads with zeros on the left up to `width` but never cuts: Digits(42, 5) is "00042",
// Digits(123456, 5) stays "123456". Fixed-length numbers therefore depend on callers keeping the
// value in range.
std::string Digits(unsigned long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

// Area prefixes are "01000" + record index; numbers below use only those.
std::string AreaPrefix(std::size_t record) { return "0" + Digits(1000 + record, 4); }

// Prefixes run from 01000 to 02999, so none can begin like a mobile number or like the absent
// number.
constexpr std::size_t kAreaRecords = 2000;
// The highest index, 99999, is the largest that the five-digit tail of a landline holds.
constexpr std::size_t kMaxEntries = 100000;

// Entry i's number: landlines "0AAAA" + 5 digits, mobiles 090/080/070 + 8
// digits. The tail holds i itself, so no two numbers are equal, and a
// 10-digit landline never occurs inside an 11-digit mobile (which starts "090").
std::string EntryNumber(std::size_t i, std::size_t entries, std::mt19937& random) {
  // Decided before any draw. With 1,000 entries the last one is "02999" + "00999", whatever the
  // random state.
  if (i + 1 == entries) return AreaPrefix(kAreaRecords - 1) + Digits(i, 5);
  // About one entry in four becomes a mobile; entry 42 could be "09000000042".
  switch (random() % 4) {
    case 0: {
      static constexpr std::array<const char*, 3> kMobile{"090", "080", "070"};
      return std::string(kMobile[random() % 3]) + Digits(i, 8);
    }
    default:
      // Never the last record's prefix, so only the last entry reaches it.
      return AreaPrefix(random() % (kAreaRecords - 1)) + Digits(i, 5);
  }
}

std::string EntryName(std::mt19937& random) {
  const auto& families = FamilyNames();
  const auto& tails = NameTails();
  return families[random() % families.size()] + tails[random() % tails.size()];
}

std::string_view Break(LineEnd line_end) { return line_end == LineEnd::CrLf ? "\r\n" : "\n"; }

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix, const std::filesystem::path& base) {
  const std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : base;
  std::string pattern = (parent / (prefix + "-XXXXXX")).string();
  // mkdtemp creates the folder and replaces the six X's in place, so `pattern` holds the real name
  // only after this call. The parent folder must already exist.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(path_, ec);
}

PhoneBookFacts WritePhoneBook(const std::filesystem::path& file, std::size_t entries,
                              LineEnd line_end) {
  if (entries == 0 || entries > kMaxEntries) throw std::invalid_argument("phone book size");
  std::mt19937 random(20050610);
  PhoneBookFacts facts;
  std::string text;
  // The longest line takes 34 bytes (11 digits, a comma, a 20-byte name, CR LF), so the string
  // does not regrow.
  text.reserve(entries * 40);
  for (std::size_t i = 0; i < entries; ++i) {
    std::string number = EntryNumber(i, entries, random);
    text += number;
    text += ',';
    text += EntryName(random);
    text += Break(line_end);
    if (i + 1 == entries) facts.last_number = number;
  }
  WriteWhole(file, text);
  facts.entries = entries;
  facts.bytes = text.size();
  facts.absent_number = "07999999999";  // no mobile prefix, no area prefix
  return facts;
}

PhoneBookFacts WriteMasterPhoneBook(const std::filesystem::path& file, std::size_t min_bytes) {
  // Entry length varies little: size from a small sample, then trim to fit.
  std::size_t entries = 1000;
  for (;;) {
    PhoneBookFacts facts = WritePhoneBook(file, entries, LineEnd::Lf);
    if (facts.bytes >= min_bytes) return facts;
    // Scales by the bytes just measured, adding 1 because the division rounds down. If 1,000
    // entries took 25,000 bytes, 1 MiB would need 1000 * 1048576 / 25000 + 1 = 41944. The next
    // pass writes the whole file anew and checks it again.
    entries = std::min(kMaxEntries, entries * min_bytes / facts.bytes + 1);
  }
}

std::size_t WriteAreaCodes(const std::filesystem::path& file, std::size_t records) {
  if (records == 0 || records > kAreaRecords) throw std::invalid_argument("area-code file size");
  std::mt19937 random(19930401);
  const auto& places = PlaceNames();
  const auto& suffixes = AreaSuffixes();
  std::string text;
  for (std::size_t i = 0; i < records; ++i) {
    const std::string prefix = AreaPrefix(i);
    text += places[random() % places.size()];  // exchange
    text += ',';
    text += prefix;
    text += ',';
    // The split begins with the record's own prefix, as in "0100042" for prefix 01000.
    text += prefix + Digits(random() % 100, 2);  // split: 7 bytes
    text += ',';
    text += places[random() % places.size()] + suffixes[random() % suffixes.size()];
    text += "\r\n";
  }
  WriteWhole(file, text);
  return text.size();
}

std::size_t WriteHistory(const std::filesystem::path& file, std::size_t lines) {
  std::mt19937 random(20050611);
  std::string text;
  text.reserve(lines * 48);
  // Newest first: the clock runs backwards from a fixed start, a few minutes a line.
  long seconds = 0;
  char stamp[64];
  for (std::size_t i = 0; i < lines; ++i) {
    const long t = 1'118'400'000L - seconds;  // 2005-06-10 in seconds since 1970
    // Added after `t` is taken, so the first line carries the start time itself, 2005/06/10
    // 10:40:00. Steps of 60 to 1859 seconds keep every stamp older than the one above it.
    seconds += 60 + static_cast<long>(random() % 1800);
    // Broken down as UTC, so the machine's time zone does not change the bytes.
    std::tm tm{};
    const std::time_t tt = t;
    ::gmtime_r(&tt, &tm);
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    text += stamp;
    // Of 20 values, 0 gives a marker, 1 a withheld call, 2 to 11 a named mobile call and 12 to 19
    // an area call such as "01234-56-789 >" and a place.
    const unsigned kind = random() % 20;
    if (kind == 0) {
      text += (i % 2 == 0) ? StopMarker() : StartMarker();
    } else if (kind == 1) {
      text += WithheldText();
    } else if (kind < 12) {
      text += EntryName(random) + " " + "090-" + Digits(random() % 10000, 4) + "-" +
              Digits(random() % 10000, 4);
    } else {
      const std::string prefix = AreaPrefix(random() % kAreaRecords);
      text += prefix.substr(0, 6) + "-" + Digits(random() % 100, 2) + "-" +
              Digits(random() % 1000, 3) + " >" + PlaceNames()[random() % PlaceNames().size()];
    }
    text += "\r\n";
  }
  WriteWhole(file, text);
  return text.size();
}

// CR, LF and CR LF each end one line, and a last piece without an end counts too: "a\r\nb" gives
// 2, "a\r\n" gives 1, an empty or unreadable file 0.
std::size_t CountLines(const std::filesystem::path& file) {
  const std::string text = ReadWhole(file);
  std::size_t lines = 0;
  bool open_line = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      ++lines;
      open_line = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      open_line = true;
    }
  }
  return lines + (open_line ? 1 : 0);
}

std::string ReadWhole(const std::filesystem::path& file) {
  // Straight into the string's storage: one copy, from the kernel.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened looks the same as an empty one. The latency benchmark's FirstLine
  // then finds no call in it and its wait simply goes on.
  if (fd < 0) return {};
  struct stat st {};
  // The spare byte lets the read that finds the end of the file run without growing the buffer:
  // 100 bytes get room for 101. Files that report size 0, as those in /proc do, start at 4096.
  std::size_t capacity = ::fstat(fd, &st) == 0 && st.st_size > 0
                             ? static_cast<std::size_t>(st.st_size) + 1
                             : std::size_t{4096};
  std::string bytes(capacity, '\0');
  std::size_t used = 0;
  for (;;) {
    // Must come before the read: with no room left, read would be asked for 0 bytes and its 0
    // would pass for the end of the file.
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    // A read error ends the loop like the end of the file, keeping what was read so far.
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(used);
  return bytes;
}

void WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + file.string());
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts because buffered bytes may reach the disk only then, and a full disk shows up
  // here.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + file.string());
}

// As each line is ended, results can be joined: the flood benchmark appends a [DIC] section
// straight after [SYSTEM].
std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace bench
