#pragma once

// What the user is shown of a journal write that failed: the lasting status
// in the tray tip (or the title) and the balloon, each with its reason in
// the forms' words (platform/forms/failure_text.h).

#include "ringdex/journal_writer.h"

#include <string>

namespace calllog {

// "着信記録を保存できません (<reason>)".
std::string JournalNotSavedStatus(const JournalWriter::Outcome& outcome);

// "ファイル calls-2025.csv に書き込めません (<reason>)。書き込めなかった着信は
// 次の着信のときに書き込みます。"
std::string JournalNotSavedBalloon(const JournalWriter::Outcome& outcome);

}  // namespace calllog
