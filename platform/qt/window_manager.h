#pragma once

// What the X window manager running now is, and the hints a fixed-size
// dialog needs under one that reads the usual ones its own way.

#include <QString>

class QWidget;

namespace window_manager {

// The name the running window manager gives itself (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window), such as "Openbox" or "Xfwm4"; empty when
// there is none, or no X display (offscreen, Wayland).
QString Name();

// Asks for a frame with the close button alone around a fixed-size dialog
// that is not shown yet. Qt's hints (no minimise or maximise function in the
// Motif hints, minimum size = maximum size) are enough for most window
// managers. Openbox gives every normal window and dialog an iconify button
// whatever its Motif hints say, and draws the maximise button beside it
// while the iconify button stands between it and the title; it leaves both
// off only for a toolbar window. Under Openbox the dialog is therefore
// typed a toolbar, which Openbox otherwise treats as it treats a dialog of
// its own (placed, focused, moved, closed). Other window managers keep
// Qt's type for it.
void KeepOnlyTheCloseButton(QWidget& dialog);

}  // namespace window_manager
