#include "ringdex/journal_list.h"

#include <algorithm>
#include <utility>

namespace calllog {

void JournalList::Load(std::vector<JournalCall> newest_first) {
  std::reverse(newest_first.begin(), newest_first.end());
  calls_ = std::move(newest_first);
  SetFilter(std::move(filter_));
}

bool JournalList::AddNewest(JournalCall call) {
  calls_.push_back(std::move(call));
  if (!filter_.Matches(calls_.back())) return false;
  shown_.push_back(static_cast<std::uint32_t>(calls_.size() - 1));
  return true;
}

void JournalList::SetFilter(JournalFilter filter) {
  filter_ = std::move(filter);
  shown_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (filter_.Matches(calls_[i])) shown_.push_back(static_cast<std::uint32_t>(i));
  }
}

}  // namespace calllog
