#pragma once

// Placing a top-level window by its outer frame (title bar and borders
// included), as the desktops this program comes from place their windows.
//
// On X11 the window manager draws the frame and reports its size only once the
// window is mapped; until then the toolkit knows the client area alone. A
// FramePlacement places the window from what is known, and places it again on
// the first move, resize or expose event that carries a frame of another size.

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

class FramePlacement : public QObject {
 public:
  // Keeps `outer` as the window's outer bounds: the client area is `outer`
  // less the frame, once the frame is known.
  static FramePlacement* KeepOuterBounds(QWidget* window, const QRect& outer);
  // Centres the frame on the window's screen at every showing.
  static FramePlacement* CentreOnScreen(QWidget* window);

  // From now on keeps `outer` as the window's outer bounds.
  void SetOuterBounds(const QRect& outer);

  // The outer bounds as they stand: the client area and the last frame seen.
  // Before the window was ever mapped with a frame, the bounds asked for.
  QRect OuterBounds() const;
  // The frame last seen around the mapped window (none before).
  QMargins Frame() const { return frame_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Mode { KeepBounds, Centre };
  FramePlacement(QWidget* window, Mode mode);

  void Place();
  void FrameMayHaveChanged();

  QWidget* window_;
  Mode mode_;
  QRect wanted_;          // KeepBounds: the outer bounds asked for
  QMargins frame_;        // the frame the placement last allowed for
  bool frame_seen_ = false;
  bool placing_ = false;  // our own geometry change is under way
};
