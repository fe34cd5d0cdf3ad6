#pragma once

// The byte-exact list of lines behind a multi-line text control (the call list).
// Lines are CP932 bytes without their line breaks. The text form ends every
// line with CR LF, except a last line that was loaded without a line break.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class LineListObserver {
 public:
  virtual ~LineListObserver() = default;
  // Each change is reported as it happens, the list then in its state right after it.
  virtual void LineInserted(std::size_t index) = 0;
  virtual void LineDeleted(std::size_t index) = 0;
  virtual void LinesReset() = 0;
  // Around a batch of changes (LineList::BeginUpdate ... EndUpdate): a control
  // may keep what it has to redraw and lay out until the batch is over.
  virtual void UpdateStarted() {}
  virtual void UpdateEnded() {}
};

class LineList {
 public:
  std::size_t Count() const { return lines_.size(); }
  const std::string& operator[](std::size_t index) const { return lines_[index]; }
  // A copy of all lines, for whole-list work and checks.
  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }

  // Inserts before `index`; an index beyond the end appends.
  void Insert(std::size_t index, std::string line);
  // Deletes the line at `index`, if there is one.
  void Delete(std::size_t index);
  void Clear();

  // Replaces the lines with those of a text: CR LF, a lone CR and a lone LF
  // each end a line; a lead byte always takes the next byte with it, so a line
  // never ends inside a two-byte character.
  void SetText(std::string_view text);
  // The text form: every line followed by CR LF, but a last line that came
  // without a break from SetText stays without one.
  std::string Text() const;
  // Appends the text form of the lines [first, last) to `out`, exactly as
  // Text() has them, so that a long list can be written piece by piece.
  void AppendText(std::size_t first, std::size_t last, std::string& out) const;

  // A batch of changes: the observer hears UpdateStarted at the outermost
  // BeginUpdate and UpdateEnded at the matching EndUpdate. Nested pairs count.
  void BeginUpdate();
  void EndUpdate();

  void SetObserver(LineListObserver* observer) { observer_ = observer; }

 private:
  // A deque: a call inserts at the top and every datagram deletes the line at
  // index 100, both without moving the lines below, however long the list.
  std::deque<std::string> lines_;
  bool last_line_unterminated_ = false;
  int update_depth_ = 0;
  LineListObserver* observer_ = nullptr;
};

// BeginUpdate for as long as it lives.
class LineListUpdate {
 public:
  explicit LineListUpdate(LineList& lines) : lines_(lines) { lines_.BeginUpdate(); }
  ~LineListUpdate() { lines_.EndUpdate(); }
  LineListUpdate(const LineListUpdate&) = delete;
  LineListUpdate& operator=(const LineListUpdate&) = delete;

 private:
  LineList& lines_;
};
