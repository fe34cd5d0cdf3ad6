// The toolkit-free part of the call list: its pop-up menu request.

#include "platform/forms/memo.h"

#include "platform/forms/error_report.h"

bool TMemo::ContextMenuRequested(std::optional<std::size_t> line, TPoint screen_point) {
  if (!OnContextMenu) return false;
  error_report::Guard([&] { OnContextMenu(line, screen_point); });
  return true;
}
