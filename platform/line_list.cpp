#include "platform/line_list.h"

#include "platform/cp932.h"

#include <algorithm>

void LineList::Insert(std::size_t index, std::string line) {
  if (index >= lines_.size()) {
    index = lines_.size();
    // Whatever was the last line now has a line after it, so it needs its break.
    last_line_unterminated_ = false;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
  if (observer_) observer_->LineInserted(index);
}

void LineList::Delete(std::size_t index) {
  if (index >= lines_.size()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  // Only the last line can lack its break; the line before it always had one.
  if (index == lines_.size()) last_line_unterminated_ = false;
  if (observer_) observer_->LineDeleted(index);
}

void LineList::Clear() {
  lines_.clear();
  last_line_unterminated_ = false;
  if (observer_) observer_->LinesReset();
}

void LineList::BeginUpdate() {
  if (update_depth_++ == 0 && observer_) observer_->UpdateStarted();
}

void LineList::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored: a depth of -1 would keep the next batch from
  // being announced.
  if (update_depth_ == 0) return;
  if (--update_depth_ == 0 && observer_) observer_->UpdateEnded();
}

void LineList::SetText(std::string_view text) {
  std::deque<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  bool unterminated = false;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (cp932::IsLeadByte(c)) {
      // A lead byte that ends the text has no partner and is stepped over alone, so i never passes
      // the end.
      i += (i + 1 < text.size()) ? 2 : 1;
      continue;
    }
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // "a", CR LF, "b" gives the line a, steps over both break bytes, and leaves b for the end;
      // two LFs in a row give two empty lines.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
      continue;
    }
    ++i;
  }
  // False after a closing break, so no empty line is added behind it.
  if (start < text.size()) {
    lines.emplace_back(text.substr(start));
    unterminated = true;
  }
  lines_ = std::move(lines);
  last_line_unterminated_ = unterminated;
  if (observer_) observer_->LinesReset();
}

std::string LineList::Text() const {
  std::size_t size = 0;
  for (const auto& line : lines_) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  AppendText(0, lines_.size(), text);
  return text;
}

void LineList::AppendText(std::size_t first, std::size_t last, std::string& out) const {
  last = std::min(last, lines_.size());
  if (first >= last) return;
  // Only a range that reaches the list's end can hold the bare line; a piece that stops earlier
  // ends in CR LF.
  const bool bare_last = last == lines_.size() && last_line_unterminated_;
  const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(bare_last ? last - 1 : last);
  for (auto it = lines_.begin() + static_cast<std::ptrdiff_t>(first); it != end; ++it) {
    out += *it;
    out += "\r\n";
  }
  if (bare_last) out += lines_.back();
}
