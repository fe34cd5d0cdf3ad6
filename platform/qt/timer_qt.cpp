// The timer component on Qt: a QTimer.

#include "platform/forms/timer.h"

#include "platform/forms/error_report.h"

#include <QTimer>

struct TTimer::Impl {
  QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {
  impl_->timer.setInterval(interval_);
  // The timer is also the context object, so the connection ends with it. OnTimer is looked up at
  // each timeout and may be set or cleared while the timer runs.
  QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [this] {
    if (OnTimer) error_report::Guard(OnTimer);
  });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  impl_->timer.setInterval(milliseconds);
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    // Starting a running timer begins its interval anew.
    impl_->timer.start();
  } else {
    impl_->timer.stop();
  }
}
