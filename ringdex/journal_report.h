#pragma once

// What the user is told of a journal write that failed: the lasting status
// in the tray tip (or the title) and the balloon, each with its reason.

#include "ringdex/journal_writer.h"

#include <string>

namespace calllog {

// Why, in the user's words: another program holds the file, no permission,
// a full disk, or else the system's own text.
std::string JournalReason(const JournalWriter::Outcome& outcome);

// "着信記録を保存できません (<reason>)".
std::string JournalNotSavedStatus(const JournalWriter::Outcome& outcome);

// "ファイル calls-2025.csv に書き込めません (<reason>)。書き込めなかった着信は
// 次の着信のときに書き込みます。"
std::string JournalNotSavedBalloon(const JournalWriter::Outcome& outcome);

}  // namespace calllog
