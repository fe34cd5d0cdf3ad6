// Every Japanese text of the programs lies in a texts header, written as
// CP932 byte escapes with its Japanese form in a comment beside it. The
// compiled bytes of each constant must be exactly the CP932 form of that
// comment, and a text without a comment must be plain ASCII. The table
// names every texts header of the sources and every constant of each, so
// that neither a new header nor a new text slips by unchecked.

#include "common/texts.h"
#include "platform/forms/texts.h"
#include "ringcfg/texts.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TextsHeader {
  const char* path;  // below the source folder
  std::map<std::string, std::string_view> compiled;
  friend void PrintTo(const TextsHeader& h, std::ostream* os) { *os << h.path; }
};

#define TEXT(space, name) {#name, space::name}

const std::vector<TextsHeader>& TextsHeaders() {
  static const std::vector<TextsHeader> headers = {
      {"ringdex/texts.h",
       {TEXT(texts, kProductTitle), TEXT(texts, kVersion), TEXT(texts, kWithheld),
           TEXT(texts, kExchangeSuffix), TEXT(texts, kStartMarker), TEXT(texts, kStopMarker),
           TEXT(texts, kUpdateLineOpen), TEXT(texts, kUpdateLineClose), TEXT(texts, kBalloonTitle),
           TEXT(texts, kSearchBadNumber), TEXT(texts, kSearchResultOpen),
           TEXT(texts, kSearchResultMiddle), TEXT(texts, kSearchNotFound),
           TEXT(texts, kSearchResultClose), TEXT(texts, kSearchModeTitle),
           TEXT(texts, kHistoryWriteError), TEXT(texts, kDateConvertError),
           TEXT(texts, kSecondInstance), TEXT(texts, kRefusedCallTitle),
           TEXT(texts, kRefusedCallOpen), TEXT(texts, kRefusedCallClose),
           TEXT(texts, kUnreadableAllowFromTitle), TEXT(texts, kUnreadableAllowFromOpen),
           TEXT(texts, kUnreadableAllowFromSeparator), TEXT(texts, kUnreadableAllowFromClose),
           TEXT(texts, kDroppedDatagramsOpen), TEXT(texts, kDroppedDatagramsClose),
           TEXT(texts, kSecondInstanceCaption), TEXT(texts, kHistoryNotSavedSign),
           TEXT(texts, kHistoryNotSavedBalloon), TEXT(texts, kEndWithoutSaving), TEXT(texts, kPortName),
           TEXT(texts, kPortCannotOpen), TEXT(texts, kPortInUse), TEXT(texts, kPortNoPermission),
           TEXT(texts, kPortOutOfRange), TEXT(texts, kFixedFontName), TEXT(texts, kMenuHideList),
           TEXT(texts, kMenuPhoneBook), TEXT(texts, kMenuUpdateNow),
           TEXT(texts, kMenuUpdateEachCall), TEXT(texts, kMenuSearch),
           TEXT(texts, kMenuInformation), TEXT(texts, kMenuVersion), TEXT(texts, kMenuShowList),
           TEXT(texts, kMenuEndProgram), TEXT(texts, kSearchPanelLabel), TEXT(texts, kSearchButton),
           TEXT(texts, kCloseButton), TEXT(texts, kAboutCaption), TEXT(texts, kIdeographicSpace),
           TEXT(texts, kMenuAddToPhoneBook),
           TEXT(texts, kMenuRenameInPhoneBook),
           TEXT(texts, kMenuCopyNumber),
           TEXT(texts, kEntryAddCaption),
           TEXT(texts, kEntryRenameCaption),
           TEXT(texts, kEntryNumberLabel),
           TEXT(texts, kEntryNameLabel),
           TEXT(texts, kCancelButton),
           TEXT(texts, kEntryNameMissing),
           TEXT(texts, kRenameQuestionOpen),
           TEXT(texts, kRenameQuestionMiddle),
           TEXT(texts, kRenameQuestionClose),
           TEXT(texts, kPhoneBookFileOpen),
           TEXT(texts, kPhoneBookNotWritten),
           TEXT(texts, kPhoneBookNotRead),
           TEXT(texts, kFolderMissing),
           TEXT(texts, kWriteNotAllowed),
           TEXT(texts, kDiskFull),
           TEXT(texts, kFileErrorNumber),
           TEXT(texts, kCopyNotRefreshed)}},
      {"ringcfg/texts.h",
       {TEXT(ringcfg_texts, kTitle), TEXT(ringcfg_texts, kSaved),
           TEXT(ringcfg_texts, kFolderName), TEXT(ringcfg_texts, kDetectPhrase),
           TEXT(ringcfg_texts, kNotShiftJisTail), TEXT(ringcfg_texts, kNotAnInteger),
           TEXT(ringcfg_texts, kRouterGroup), TEXT(ringcfg_texts, kRtx1000),
           TEXT(ringcfg_texts, kRt56v), TEXT(ringcfg_texts, kOtherPhrase),
           TEXT(ringcfg_texts, kPortGroup), TEXT(ringcfg_texts, kDefaultPort),
           TEXT(ringcfg_texts, kTypedPort), TEXT(ringcfg_texts, kFolderGroup),
           TEXT(ringcfg_texts, kNoMasterFolder), TEXT(ringcfg_texts, kMasterFolder),
           TEXT(ringcfg_texts, kChooseButton), TEXT(ringcfg_texts, kResetGroup),
           TEXT(ringcfg_texts, kResetBox), TEXT(ringcfg_texts, kResetNote),
           TEXT(ringcfg_texts, kVersionLine), TEXT(ringcfg_texts, kSaveButton),
           TEXT(ringcfg_texts, kEndButton), TEXT(ringcfg_texts, kFolderPrompt)}},
      {"common/texts.h", {TEXT(settings_texts, kCannotWrite)}},
      {"platform/forms/texts.h", {TEXT(forms_texts, kDefaultFontName)}},
  };
  return headers;
}

#undef TEXT

struct Declared {
  std::string name;
  std::string comment;  // empty when the line has none
};

// The constants as a header declares them, each with its comment.
std::vector<Declared> DeclaredTexts(const fs::path& header) {
  const std::regex declaration(
      R"(^\s*inline constexpr std::string_view (\w+) = .*;(\s*//\s*(.*\S))?\s*$)");
  std::istringstream source(testing_support::ReadBytes(header));
  std::vector<Declared> found;
  for (std::string line; std::getline(source, line);) {
    std::smatch m;
    if (std::regex_match(line, m, declaration)) found.push_back({m[1], m[3]});
  }
  return found;
}

class Texts : public ::testing::TestWithParam<TextsHeader> {};

TEST_P(Texts, EveryTextIsTheCp932FormOfItsComment) {
  const TextsHeader& header = GetParam();
  const std::vector<Declared> declared = DeclaredTexts(fs::path(RINGDEX_SOURCE_DIR) / header.path);
  ASSERT_FALSE(declared.empty()) << "no texts read from the header";
  ASSERT_EQ(declared.size(), header.compiled.size()) << "a text of the header is not in this test";
  for (const Declared& d : declared) {
    SCOPED_TRACE(d.name);
    auto compiled = header.compiled.find(d.name);
    ASSERT_NE(compiled, header.compiled.end());
    if (d.comment.empty()) {
      for (unsigned char c : compiled->second) EXPECT_LT(c, 0x80) << "non-ASCII text without its comment";
    } else {
      EXPECT_EQ(compiled->second, testing_support::Sjis(d.comment));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, Texts, ::testing::ValuesIn(TextsHeaders()),
                         [](const ::testing::TestParamInfo<TextsHeader>& info) {
                           std::string name = info.param.path;
                           const auto not_a_letter = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); };
                           std::replace_if(name.begin(), name.end(), not_a_letter, '_');
                           return name;
                         });

// A texts header this table does not name would go unchecked.
TEST(TextsHeaders, EveryTextsHeaderOfTheSourcesIsInTheTable) {
  const fs::path root(RINGDEX_SOURCE_DIR);
  std::vector<std::string> found;
  for (const char* folder : {"common", "platform", "ringdex", "ringcfg"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().filename() == "texts.h") found.push_back(entry.path().lexically_relative(root).generic_string());
    }
  }
  std::vector<std::string> named;
  for (const TextsHeader& header : TextsHeaders()) named.push_back(header.path);
  std::sort(found.begin(), found.end());
  std::sort(named.begin(), named.end());
  EXPECT_EQ(found, named);
}

}  // namespace
