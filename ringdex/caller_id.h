#pragma once

// Caller identification: the name from the phone book, the number with
// hyphens and the area note from the area-code file, and the copy of the
// master phone book. Files are opened anew at every call; nothing is cached,
// so an edited file counts at the next call.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace calllog {

inline constexpr std::string_view kPhoneBookName = "teldic.txt";
inline constexpr std::string_view kAreaCodeFileName = "shigai.txt";

// The name of the first word of the phone book that holds `number`, followed
// by one space; when no word holds it, the same of the first word that
// begins with it in another notation (03-1234-5678,山田商店). The empty text
// when nothing names it or the file cannot be read. The file may be saved
// in CP932, UTF-8 or UTF-16 (ringdex/text_encoding.h); the name is CP932.
std::string LookUpName(std::string_view number,
                       const std::filesystem::path& phone_book = kPhoneBookName);

// Where the entry that names a number lies in a phone book's text as its
// words are read (CP932, byte 26 and carriage returns applied): offsets of
// the word, the end of the number in it, the name's start (after one
// separator) and the word's end. name_start == word_end: an empty name.
struct PhoneBookEntry {
  std::size_t word_start;
  std::size_t number_end;
  std::size_t name_start;
  std::size_t word_end;
};

// The entry LookUpName takes the name of `number` from: the first word that
// holds the number; when none does, the first that begins with it in another
// notation (ringdex/number_notation.h).
std::optional<PhoneBookEntry> FindPhoneBookEntry(std::string_view text, std::string_view number);

// The number hyphenated by the first area record whose prefix begins it, or
// unchanged. The area-code file is read in the same encodings as the phone
// book. `area_note` is set every time (empty when nothing matched).
std::string FormatByAreaCode(std::string_view number, std::string& area_note,
                             const std::filesystem::path& area_file = kAreaCodeFileName);

// Mobile and free-dial prefixes by fixed rules, everything else by the area
// records. Sets `area_note` every time.
std::string FormatNumber(std::string_view number, std::string& area_note,
                         const std::filesystem::path& area_file = kAreaCodeFileName);

// Copies `master_dir` (CP932 folder text) + "teldic.txt" to `destination`,
// every line break made CR LF (a master in UTF-16 byte for byte), replacing
// the destination atomically; the copy keeps the master's encoding. Silent:
// returns false when nothing was copied (also for an empty `master_dir`); the
// destination is then unchanged. A master whose size or modification time
// changed while it was read (another PC saving it on the share at that
// moment) is not copied: what was read may end in a cut entry.
bool CopyMasterPhoneBook(std::string_view master_dir, const std::filesystem::path& destination);

// The master phone book's path for a CP932 folder text (a trailing "/" is fine).
std::filesystem::path MasterPhoneBookPath(std::string_view master_dir);

// The copy of the per-call refresh, made only when it would change something:
// when the master's size or modification time, or the copy's, differs from
// what they were at the last copy made here, or either cannot be read. The
// phone book the lookups read is then exactly what a copy would leave, and a
// router that logs a thousand lines a second costs a few file status reads
// per datagram instead of a copy with two flushes. A copy that fails is
// written to the log with its reason, once until one is made again.
//
// A copy that fails, a master changed while it was read included, leaves no
// stamps: the next chance (the next datagram's refresh, the next manual
// update) copies again.
class MasterPhoneBookCopier {
 public:
  enum class Result { kCopied, kUpToDate, kFailed };

  virtual ~MasterPhoneBookCopier() = default;

  // Copies whatever the stamps say (the manual update).
  Result Copy(std::string_view master_dir, const std::filesystem::path& destination);
  // Copies when something changed since the last copy.
  Result CopyIfChanged(std::string_view master_dir, const std::filesystem::path& destination);

 protected:
  // Between the read of the master and the second look at its size and time:
  // where a test changes the master, as another PC saving it then would.
  virtual void MasterRead() {}

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const Stamp&) const = default;
  };
  struct Stamps {
    std::string master_dir;
    std::filesystem::path destination;
    Stamp master;
    Stamp copy;
  };
  static std::optional<Stamp> StampOf(const std::filesystem::path& file);

  // What one copy came to: whether it was made, else the system's error (if
  // any) and the step that failed, for the log. A copy made sets last_.
  struct Outcome {
    bool copied = false;
    std::error_code error;
    std::string step;
  };
  Outcome CopyOnce(std::string_view master_dir, const std::filesystem::path& destination);

  std::optional<Stamps> last_;
  bool failing_ = false;  // the last copy failed, and the log says so
};

}  // namespace calllog
