// The toolkit-free part of the call list, the same for every toolkit: how
// much of a line shows, and its pop-up menu request.

#include "platform/forms/memo.h"

#include "platform/cp932.h"
#include "platform/forms/error_report.h"

std::string TMemo::ShownLine(std::string_view line) {
  // Most lines are short: no character need be counted.
  if (line.size() <= kMaxShownChars) return std::string(line);
  std::size_t end = 0;
  for (std::size_t chars = 0; end < line.size() && chars < kMaxShownChars; ++chars) {
    end += cp932::IsLeadByte(static_cast<unsigned char>(line[end])) && end + 1 < line.size() ? 2 : 1;
  }
  if (end == line.size()) return std::string(line);
  std::string shown(line.substr(0, end));
  shown += "\x81\x63";  // …
  return shown;
}

bool TMemo::ContextMenuRequested(std::optional<std::size_t> line, TPoint screen_point) {
  if (!OnContextMenu) return false;
  error_report::Guard([&] { OnContextMenu(line, screen_point); });
  return true;
}
