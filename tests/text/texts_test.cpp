// Every text of ringdex/texts.h is written as CP932 byte escapes with its
// Japanese form in a comment beside it. The compiled bytes must be exactly the
// CP932 form of that comment, and a text without comment must be plain ASCII.

#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

#define TEXT_ENTRY(name) {#name, texts::name}

// Every constant of the header, compiled. A constant missing here fails the
// test below, so a new text cannot slip by unchecked.
const std::map<std::string, std::string_view>& CompiledTexts() {
  static const std::map<std::string, std::string_view> table = {
      TEXT_ENTRY(kProductTitle),       TEXT_ENTRY(kVersion),
      TEXT_ENTRY(kWithheld),           TEXT_ENTRY(kExchangeSuffix),
      TEXT_ENTRY(kStartMarker),        TEXT_ENTRY(kStopMarker),
      TEXT_ENTRY(kUpdateLineOpen),     TEXT_ENTRY(kUpdateLineClose),
      TEXT_ENTRY(kBalloonTitle),       TEXT_ENTRY(kSearchBadNumber),
      TEXT_ENTRY(kSearchResultOpen),   TEXT_ENTRY(kSearchResultMiddle),
      TEXT_ENTRY(kSearchNotFound),     TEXT_ENTRY(kSearchResultClose),
      TEXT_ENTRY(kSearchModeTitle),    TEXT_ENTRY(kHistoryWriteError),
      TEXT_ENTRY(kDateConvertError),   TEXT_ENTRY(kSecondInstance),
      TEXT_ENTRY(kSecondInstanceCaption), TEXT_ENTRY(kRefusedCallTitle),
      TEXT_ENTRY(kRefusedCallOpen),       TEXT_ENTRY(kRefusedCallClose),
      TEXT_ENTRY(kUnreadableAllowFromTitle), TEXT_ENTRY(kUnreadableAllowFromOpen),
      TEXT_ENTRY(kUnreadableAllowFromSeparator), TEXT_ENTRY(kUnreadableAllowFromClose),
      TEXT_ENTRY(kHistoryNotSavedSign), TEXT_ENTRY(kHistoryNotSavedBalloon),
      TEXT_ENTRY(kEndWithoutSaving),
      TEXT_ENTRY(kPortName),           TEXT_ENTRY(kPortCannotOpen),
      TEXT_ENTRY(kPortInUse),          TEXT_ENTRY(kPortNoPermission),
      TEXT_ENTRY(kPortOutOfRange),     TEXT_ENTRY(kFixedFontName),
      TEXT_ENTRY(kMenuHideList),       TEXT_ENTRY(kMenuPhoneBook),
      TEXT_ENTRY(kMenuUpdateNow),      TEXT_ENTRY(kMenuUpdateEachCall),
      TEXT_ENTRY(kMenuSearch),         TEXT_ENTRY(kMenuInformation),
      TEXT_ENTRY(kMenuVersion),        TEXT_ENTRY(kMenuShowList),
      TEXT_ENTRY(kMenuEndProgram),     TEXT_ENTRY(kSearchPanelLabel),
      TEXT_ENTRY(kSearchButton),       TEXT_ENTRY(kCloseButton),
      TEXT_ENTRY(kAboutCaption),       TEXT_ENTRY(kIdeographicSpace),
  };
  return table;
}

#undef TEXT_ENTRY

struct Declared {
  std::string name;
  std::string comment;  // empty when the line has none
};

// The constants as the header declares them, each with its comment.
std::vector<Declared> DeclaredTexts() {
  const std::regex declaration(
      R"(^\s*inline constexpr std::string_view (\w+) = .*;(\s*//\s*(.*\S))?\s*$)");
  std::istringstream source(testing_support::ReadBytes(RINGDEX_TEXTS_H));
  std::vector<Declared> found;
  for (std::string line; std::getline(source, line);) {
    std::smatch m;
    if (std::regex_match(line, m, declaration)) found.push_back({m[1], m[3]});
  }
  return found;
}

TEST(Texts, EveryTextIsTheCp932FormOfItsComment) {
  const std::vector<Declared> declared = DeclaredTexts();
  ASSERT_EQ(declared.size(), CompiledTexts().size()) << "a text of the header is not in this test";
  for (const Declared& d : declared) {
    SCOPED_TRACE(d.name);
    auto compiled = CompiledTexts().find(d.name);
    ASSERT_NE(compiled, CompiledTexts().end());
    if (d.comment.empty()) {
      for (unsigned char c : compiled->second) EXPECT_LT(c, 0x80) << "non-ASCII text without its comment";
    } else {
      EXPECT_EQ(compiled->second, testing_support::Sjis(d.comment));
    }
  }
}

}  // namespace
