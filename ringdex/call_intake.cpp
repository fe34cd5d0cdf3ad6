/*
 * Keeps the settings and the stateful helpers together, and leaves the work itself to them.
 * Nothing here enforces an order: Call does not ask Accepts, so the caller must check the sender
 * first and turn to Refuse on a false answer. Text cuts the buffer to the string that Refuse and
 * Call then search for the same detect phrase.
 */
#include "ringdex/call_intake.h"

#include "platform/cp932.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <utility>

namespace calllog {

// settings_ must stay declared before sender_filter_: members are built in that order, and the
// filter reads allow_from from the already moved-in settings_.
CallIntake::CallIntake(Settings settings, SenderFilter::NetworkSource local_networks)
    : settings_(std::move(settings)), sender_filter_(settings_.allow_from, std::move(local_networks)) {}

bool CallIntake::Accepts(const std::string& from_ip) { return sender_filter_.Accepts(from_ip); }

CallIntake::Refusal CallIntake::Refuse(const std::string& from_ip, std::string_view text) {
  const RefusedSenders::Notice notice = refused_senders_.Refused(from_ip, HoldsCall(text, settings_.detect_text));
  Refusal refusal{notice.error_line, {}};
  if (notice.show_user) {
    refusal.balloon = texts::kRefusedCallOpen;
    refusal.balloon += ' ';
    refusal.balloon += from_ip;
    refusal.balloon += ' ';
    refusal.balloon += texts::kRefusedCallClose;
  }
  return refusal;
}

CallIntake::UnreadableEntries CallIntake::Unreadable() const {
  const std::vector<std::string>& entries = sender_filter_.UnreadableEntries();
  UnreadableEntries unreadable;
  if (entries.empty()) return unreadable;
  unreadable.balloon = texts::kUnreadableAllowFromOpen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) unreadable.balloon += texts::kUnreadableAllowFromSeparator;
    unreadable.balloon += entries[i];
    // The balloon keeps the entry's CP932 bytes; only the error line is converted to UTF-8.
    unreadable.error_lines.push_back("ALLOWFROM in ringdex.ini: the entry \"" + cp932::ToUtf8(entries[i]) +
                                     "\" cannot be read and is ignored");
  }
  unreadable.balloon += texts::kUnreadableAllowFromClose;
  return unreadable;
}

bool CallIntake::Trim(LineList& lines) {
  // At most one line goes per call, so a longer list is not cut to size at once.
  if (lines.Count() < kListTrimIndex) return false;
  lines.Delete(kListTrimIndex);
  return true;
}

std::string CallIntake::Text(const char* buffer, int read, int number_bytes) {
  // The smaller count wins: 300 read of 200 announced gives 200, and -1 gives 0, hence an empty
  // text.
  const int count = std::clamp(std::min(read, number_bytes), 0, static_cast<int>(kDatagramBytes));
  return DatagramText(buffer, static_cast<std::size_t>(count));
}

void CallIntake::CopyForCall(bool each_call) {
  // The copy's result is dropped here, while CopyMaster hands it to its caller.
  if (each_call) master_copier_.CopyIfChanged(settings_.master_dir, settings_.phone_book_copy);
}

MasterPhoneBookCopier::Result CallIntake::CopyMaster() {
  return master_copier_.Copy(settings_.master_dir, settings_.phone_book_copy);
}

std::optional<CallLines> CallIntake::Call(std::string_view text, const std::tm& now,
                                          const CallerIdentification& identification) const {
  return BuildCallLines(text, settings_.detect_text, now, identification);
}

}  // namespace calllog
