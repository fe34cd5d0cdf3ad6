#pragma once

// A datagram's way from the socket to the call list: the sender check (and
// what is said of a refused sender), the trim of the list, the datagram's
// text, the per-call copy of the master phone book, the detect phrase and
// the caller, up to the list line and the notice line. The form reads the
// datagram and shows what comes out.

#include "platform/line_list.h"
#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/refused_senders.h"
#include "ringdex/sender_filter.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

class CallIntake {
 public:
  struct Settings {
    std::string detect_text;
    std::string master_dir;                 // CP932 folder text; empty: no master
    std::filesystem::path phone_book_copy;  // where the master phone book is copied to
    std::string allow_from;                 // ALLOWFROM
  };

  // The form's until its settings are read: it asks the system for no
  // networks, which the one made with the settings does at once.
  CallIntake() : sender_filter_({}, nullptr) {}
  explicit CallIntake(Settings settings, SenderFilter::NetworkSource local_networks = local_networks::Read);

  // Whether the sender's datagrams are handled.
  bool Accepts(const std::string& from_ip);

  // A refused sender's datagram is not recorded, but never dropped without
  // a word: the line for standard error (empty: said before) and the
  // balloon for the user (empty: nothing to show), once per sender.
  struct Refusal {
    std::string error_line;
    std::string balloon;
  };
  Refusal Refuse(const std::string& from_ip, std::string_view text);

  // The entries of ALLOWFROM that cannot be read, for the start: one line
  // for standard error each, and one balloon naming them all (empty when
  // every entry was read).
  struct UnreadableEntries {
    std::vector<std::string> error_lines;
    std::string balloon;
  };
  UnreadableEntries Unreadable() const;

  // Every datagram from an accepted sender drops the line at kListTrimIndex,
  // if there is one. True once the list has reached that index: the view
  // then goes back to the top, where the new line comes.
  static bool Trim(LineList& lines);

  // The datagram's text from what was read into `buffer` (`read` bytes of
  // the `number_bytes` announced; a negative count reads as none).
  static std::string Text(const char* buffer, int read, int number_bytes);

  // The per-call refresh of the phone book copy, when it is on and the
  // master changed; and the manual update, which copies whatever it finds.
  void CopyForCall(bool each_call);
  MasterPhoneBookCopier::Result CopyMaster();

  // The call in the text (the detect phrase and the caller): its list line
  // and notice line; nothing when the text holds no call.
  std::optional<CallLines> Call(std::string_view text, const std::tm& now,
                                const CallerIdentification& identification) const;

 private:
  Settings settings_;
  SenderFilter sender_filter_;
  RefusedSenders refused_senders_;
  MasterPhoneBookCopier master_copier_;
};

}  // namespace calllog
