// The timer component on Windows: a thread timer (SetTimer without a
// window), whose WM_TIMER the message loop hands to TimerProc.

#include "platform/forms/timer.h"

#include "platform/forms/error_report.h"
#include "platform/win32/win32_impl.h"

#include <map>

struct TTimer::Impl {
  UINT_PTR id = 0;
};

namespace {

std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> running;
  return running;
}

}  // namespace

class TimerCall {
 public:
  static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = Running().find(id);
    if (found == Running().end()) return;
    TTimer* timer = found->second;
    if (timer->OnTimer) error_report::Guard(timer->OnTimer);
  }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  if (enabled_) SetEnabled(true);  // again, with the new interval
}

void TTimer::SetEnabled(bool enabled) {
  if (impl_->id) {
    KillTimer(nullptr, impl_->id);
    Running().erase(impl_->id);
    impl_->id = 0;
  }
  enabled_ = enabled;
  if (!enabled) return;
  impl_->id = SetTimer(nullptr, 0, static_cast<UINT>(interval_), &TimerCall::Proc);
  if (impl_->id) Running()[impl_->id] = this;
}
