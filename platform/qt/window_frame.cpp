#include "platform/qt/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

FramePlacement* FramePlacement::KeepOuterBounds(QWidget* window, const QRect& outer) {
  auto* placement = new FramePlacement(window, Mode::KeepBounds);
  placement->wanted_ = outer;
  placement->Place();
  return placement;
}

FramePlacement* FramePlacement::CentreOnScreen(QWidget* window) {
  return new FramePlacement(window, Mode::Centre);
}

FramePlacement::FramePlacement(QWidget* window, Mode mode)
    : QObject(window), window_(window), mode_(mode) {
  window_->installEventFilter(this);
}

void FramePlacement::SetOuterBounds(const QRect& outer) {
  mode_ = Mode::KeepBounds;
  wanted_ = outer;
  Place();
}

QRect FramePlacement::OuterBounds() const {
  if (mode_ == Mode::KeepBounds && !frame_seen_) return wanted_;
  return window_->geometry().marginsAdded(frame_);
}

void FramePlacement::Place() {
  placing_ = true;
  if (mode_ == Mode::KeepBounds) {
    window_->setGeometry(wanted_.marginsRemoved(frame_));
  } else if (QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen()) {
    QRect outer = QRect(QPoint(), window_->size()).marginsAdded(frame_);
    outer.moveCenter(screen->geometry().center());
    window_->setGeometry(outer.marginsRemoved(frame_));
  }
  placing_ = false;
}

// The frame is known once the window is mapped; a window manager may report it
// with the first configure event after the map, so every move, resize and
// expose looks again.
void FramePlacement::FrameMayHaveChanged() {
  QWindow* handle = window_->windowHandle();
  if (placing_ || handle == nullptr || !handle->isExposed()) return;
  if (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
    return;
  }
  const QMargins frame = handle->frameMargins();
  if (frame_seen_ && frame == frame_) {
    // The user moved or sized the window: those are the bounds to keep.
    if (mode_ == Mode::KeepBounds) wanted_ = window_->geometry().marginsAdded(frame_);
    return;
  }
  frame_seen_ = true;
  if (frame == frame_) return;
  frame_ = frame;
  Place();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (watched == window_) {
        // The expose event goes to the window system's window, not the widget.
        if (QWindow* handle = window_->windowHandle()) {
          handle->removeEventFilter(this);
          handle->installEventFilter(this);
        }
        if (mode_ == Mode::Centre && !event->spontaneous()) Place();
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
      FrameMayHaveChanged();
      break;
    default:
      break;
  }
  return false;
}
