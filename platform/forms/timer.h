#pragma once

// A timer component: OnTimer runs every Interval milliseconds from the
// message loop while the timer is enabled (a port tried again, the tray
// looked for). A timer is made disabled; errors that escape OnTimer are
// shown by the standard error report and the timer goes on.

#include "platform/forms/component.h"

#include <functional>
#include <memory>

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  void SetInterval(int milliseconds);
  int Interval() const { return interval_; }
  // Starts the timer (the first OnTimer one interval later) or stops it.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  std::function<void()> OnTimer;

  struct Impl;

 private:
  int interval_ = 1000;
  bool enabled_ = false;
  std::unique_ptr<Impl> impl_;
};
