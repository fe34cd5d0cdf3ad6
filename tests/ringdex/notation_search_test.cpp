// The lookup's second pass against a plain reading of its rule: the first
// word, in file order, that begins with the number in a notation. The block
// test looks at 16, 32 or 64 bytes at a time, so the entries are put at
// every place of a phone book, across every block's edge.

#include "ringdex/notation_search.h"

#include "ringdex/number_notation.h"
#include "support/guarded_memory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing_support::Sjis;

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The rule read word by word.
std::optional<std::size_t> PlainReading(std::string_view text, std::string_view number) {
  for (std::size_t start = 0; start < text.size();) {
    if (IsWhiteSpace(text[start])) {
      ++start;
      continue;
    }
    if (calllog::NotationEnd(text.substr(start), number)) return start;
    while (start < text.size() && !IsWhiteSpace(text[start])) ++start;
  }
  return std::nullopt;
}

std::string Describe(const std::optional<std::size_t>& at) { return at ? "word at " + std::to_string(*at) : "none"; }

std::optional<std::size_t> Found(std::string_view text, std::string_view number) {
  const std::optional<calllog::NotationWord> word = calllog::FindNotationWord(text, number);
  if (!word) return std::nullopt;
  EXPECT_EQ(text.substr(word->notation_end).substr(0, 1), ",") << "the notation ends before the separator";
  return word->word_start;
}

// Entries that hold bytes a notation could hold, none of which is the number.
const char* const kDecoys[] = {
    "0311112222,ABC-DEF",   "0311112222,(株)",        "0311112222,+x",     "03-1111-2222,x",
    "(03)1234-5679,x",      "+81-3-1234-5679,x",      "x03-1234-5678,y",   "０３－１２３４－５６７９,x",
    "0311112222,（株）",    "0311112222,センター",    "03ー1234ー5677,x",  "0311112222,１２３",
};

// Writings of 0312345678.
const char* const kEntries[] = {
    "03-1234-5678,x", "(03)1234-5678,x", "+81-3-1234-5678,x", "０３（１２３４）５６７８,x",
    "03－1234－5678,x", "０３１２３４５６７８,x",
};

TEST(FindNotationWord, FindsWhatAPlainReadingFindsWhereverTheEntryStands) {
  std::string decoys;
  for (const char* decoy : kDecoys) decoys += Sjis(decoy) + "\r\n";
  for (const char* entry : kEntries) {
    const std::string written = Sjis(entry);
    // The entry after a growing run of filler, so that it begins at every
    // offset of the blocks; the decoys before and after it.
    for (std::size_t filler = 0; filler <= 70; ++filler) {
      for (const char* gap : {"\n", " ", "\t"}) {
        const std::string text = std::string(filler, 'z') + gap + decoys + written + "\r\n" + decoys;
        SCOPED_TRACE(std::string(entry) + " after " + std::to_string(filler) + " filler bytes");
        ASSERT_EQ(Describe(Found(text, "0312345678")), Describe(PlainReading(text, "0312345678")));
        ASSERT_TRUE(Found(text, "0312345678").has_value());
        // The entry as the file's first word too.
        const std::string first = written + gap + std::string(filler, 'z') + decoys;
        ASSERT_EQ(Describe(Found(first, "0312345678")), "word at 0");
      }
    }
  }
}

TEST(FindNotationWord, FindsNothingAmongTheDecoysAlone) {
  std::string text;
  for (int round = 0; round < 4; ++round) {
    for (const char* decoy : kDecoys) text += Sjis(decoy) + "\r\n";
  }
  EXPECT_EQ(Describe(Found(text, "0312345678")), "none");
  EXPECT_EQ(Describe(PlainReading(text, "0312345678")), "none");
}

// A text that ends (or begins) directly at a page that may not be read: a
// block that loads one byte too many crashes here.
TEST(FindNotationWord, ReadsNothingOutsideTheText) {
  testing_support::GuardedMemory memory(4096);
  const std::string entry = Sjis("０３－１２３４－５６７８,x");
  for (std::size_t size = 0; size <= 200; ++size) {
    std::string text(size, '-');
    for (std::size_t i = 7; i < size; i += 9) text[i] = '\n';
    for (const std::string_view placed : {memory.AtEnd(text), memory.AtStart(text)}) {
      ASSERT_EQ(Describe(Found(placed, "0312345678")), "none") << size;
    }
    if (size >= entry.size()) {
      text.replace(size - entry.size(), entry.size(), entry);
      if (size > entry.size()) text[size - entry.size() - 1] = '\n';
      for (const std::string_view placed : {memory.AtEnd(text), memory.AtStart(text)}) {
        ASSERT_EQ(Describe(Found(placed, "0312345678")), Describe(size - entry.size())) << size;
      }
    }
  }
}

TEST(FindBytesOrTextModeByte, ReadsNothingOutsideTheText) {
  testing_support::GuardedMemory memory(4096);
  using Kind = calllog::RawTextFind::Kind;
  const std::string needle = "0312345678";
  for (std::size_t size = 0; size <= 130; ++size) {
    std::string text(size, '0');
    // Nowhere, then at the very end, where the last block's loads end.
    for (int round = 0; round < 2; ++round) {
      if (round == 1) {
        if (size < needle.size()) break;
        text.replace(size - needle.size(), needle.size(), needle);
      }
      for (const std::string_view placed : {memory.AtEnd(text), memory.AtStart(text)}) {
        const calllog::RawTextFind found = calllog::FindBytesOrTextModeByte(placed, needle);
        ASSERT_EQ(found.kind, round == 1 ? Kind::kNeedle : Kind::kNothing) << size;
        if (round == 1) ASSERT_EQ(found.at, size - needle.size()) << size;
      }
    }
  }
}

}  // namespace
