#include "ringdex/journal_filter.h"

#include "platform/cp932.h"

#include <cstdio>

namespace calllog {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLead(char c) { return cp932::IsLeadByte(static_cast<unsigned char>(c)); }

// The length of the character at `at`: two bytes for a lead byte with a
// byte after it.
std::size_t CharLength(std::string_view text, std::size_t at) {
  return IsLead(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// Whether `needle` stands in `text` at the character boundary `at`.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view needle) {
  if (text.size() - at < needle.size()) return false;
  for (std::size_t i = 0; i < needle.size();) {
    const std::size_t length = CharLength(needle, i);
    if (length != CharLength(text, at + i)) return false;
    if (length == 2) {
      if (text[at + i] != needle[i] || text[at + i + 1] != needle[i + 1]) return false;
    } else if (FoldAscii(text[at + i]) != FoldAscii(needle[i])) {
      return false;
    }
    i += length;
  }
  return true;
}

bool ContainsText(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  for (std::size_t at = 0; at + needle.size() <= text.size(); at += CharLength(text, at)) {
    if (MatchesAt(text, at, needle)) return true;
  }
  return false;
}

// What a number typed in the box is made of, besides blanks: the digit it
// stands for, '-' for a hyphen, or 0 for anything else.
char NumberCharacter(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (IsAsciiDigit(c) || c == '-') return c;
  if (CharLength(text, at) != 2) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto trail = static_cast<unsigned char>(text[at + 1]);
  // ０ to ９.
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
  // ー, ―, ‐ and －.
  if (lead == 0x81 && (trail == 0x5B || trail == 0x5C || trail == 0x5D || trail == 0x7C)) return '-';
  return 0;
}

// The digits of a typed number; empty when the text is no number.
std::string TypedDigits(std::string_view text) {
  std::string digits;
  for (std::size_t at = 0; at < text.size(); at += CharLength(text, at)) {
    const char c = NumberCharacter(text, at);
    if (c == 0) return {};
    if (c != '-') digits += c;
  }
  return digits;
}

// Blanks at both ends (spaces, tabs, full-width spaces) taken off.
std::string_view WithoutBlanks(std::string_view text) {
  const auto blank_at = [text](std::size_t at) {
    return text[at] == ' ' || text[at] == '\t' ||
           (CharLength(text, at) == 2 && text.substr(at, 2) == "\x81\x40");
  };
  std::size_t begin = 0;
  while (begin < text.size() && blank_at(begin)) begin += CharLength(text, begin);
  std::size_t end = begin;  // after the last character that is no blank
  for (std::size_t at = begin; at < text.size(); at += CharLength(text, at)) {
    if (!blank_at(at)) end = at + CharLength(text, at);
  }
  return text.substr(begin, end - begin);
}

}  // namespace

std::string NumberDigits(std::string_view number) {
  std::string digits;
  for (const char c : number) {
    if (IsAsciiDigit(c)) digits += c;
  }
  return digits;
}

JournalSearch::JournalSearch(std::string_view typed)
    : text_(WithoutBlanks(typed)), digits_(TypedDigits(text_)) {}

bool JournalSearch::Matches(const JournalCall& call) const {
  if (text_.empty()) return true;
  if (ContainsText(call.name, text_) || ContainsText(call.number, text_)) return true;
  if (digits_.empty()) return false;
  // Few numbers have more than 15 digits: a small buffer, no allocation.
  char buffer[32];
  std::size_t count = 0;
  for (const char c : call.number) {
    if (IsAsciiDigit(c) && count < sizeof buffer) buffer[count++] = c;
  }
  return std::string_view(buffer, count).find(digits_) != std::string_view::npos;
}

std::string PeriodStart(JournalPeriod period, const std::tm& today) {
  std::tm start = today;
  switch (period) {
    case JournalPeriod::kAll:
      return {};
    case JournalPeriod::kToday:
      break;
    case JournalPeriod::kPastWeek:
      start.tm_mday -= 6;
      break;
    case JournalPeriod::kThisMonth:
      start.tm_mday = 1;
      break;
  }
  // Noon, so that a change of summer time cannot move the date.
  start.tm_hour = 12;
  start.tm_min = 0;
  start.tm_sec = 0;
  start.tm_isdst = -1;
  std::mktime(&start);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", start.tm_year + 1900, start.tm_mon + 1,
                start.tm_mday);
  return buffer;
}

}  // namespace calllog
