// The call list on Qt: a CallListView of the memo's line list.

#include "platform/forms/memo.h"

#include "platform/qt/call_list_view.h"
#include "platform/qt/qt_impl.h"

namespace {

CallListView& ViewOf(const TMemo& memo) { return static_cast<CallListView&>(*qt_forms::WidgetOf(memo)); }

}  // namespace

TMemo::TMemo(TWinControl* parent) : TControl(parent, parent) {
  auto* view = new CallListView(lines_, qt_forms::ClientOf(*parent));
  impl_ = std::make_unique<Impl>(this, view);
  view->OnContextMenu = [this](std::optional<std::size_t> line, QPoint global) {
    return ContextMenuRequested(line, {global.x(), global.y()});
  };
}

TMemo::~TMemo() {
  // The view lets go of the list while the list is still there.
  impl_.reset();
}

void TMemo::SetReadOnly(bool read_only) { ViewOf(*this).setReadOnly(read_only); }

void TMemo::ScrollToTop() { ViewOf(*this).ScrollToTop(); }
