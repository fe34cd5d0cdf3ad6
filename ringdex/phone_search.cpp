#include "ringdex/phone_search.h"

#include "ringdex/number_notation.h"
#include "ringdex/texts.h"

namespace calllog {

std::string SearchedNumber(std::string_view typed) { return NormalisedNumber(typed); }

bool FitsSearchBox(std::string_view typed) { return SearchedNumber(typed).size() <= kSearchMaxBytes; }

std::string SearchMessage(std::string_view typed, std::string_view name) {
  if (SearchedNumber(typed).size() < kSearchMinBytes) return std::string(texts::kSearchBadNumber);

  // The name keeps the space the lookup puts after it; a name that is just
  // that space was found too, so only the empty text means "not found".
  const std::string_view shown_name = name.empty() ? texts::kSearchNotFound : name;
  std::string message;
  message.reserve(texts::kSearchResultOpen.size() + typed.size() + texts::kSearchResultMiddle.size() +
                  3 + shown_name.size() + texts::kSearchResultClose.size());
  message += texts::kSearchResultOpen;
  message += typed;
  message += texts::kSearchResultMiddle;
  message += "\n\n[";
  message += shown_name;
  message += texts::kSearchResultClose;
  return message;
}

}  // namespace calllog
