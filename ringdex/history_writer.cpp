#include "ringdex/history_writer.h"

#include "platform/thread_priority.h"

#include <exception>
#include <iostream>
#include <utility>

namespace calllog {

HistoryWriter::HistoryWriter(HistoryFile& file, Outcome outcome)
    : HistoryWriter(WriteAndTell([&file](const std::string& text) {
                      return file.SaveQuietly(std::string_view(text));
                    }),
                    std::move(outcome), [&file](bool ready) {
                      if (ready) {
                        file.Prepare();
                      } else {
                        file.DropPrepared();
                      }
                    }) {}

HistoryWriter::HistoryWriter(WriteText write, Outcome outcome, Prepare prepare)
    : HistoryWriter(WriteAndTell([write = std::move(write)](const std::string& text) {
                      write(text);
                      return true;
                    }),
                    std::move(outcome), std::move(prepare)) {}

HistoryWriter::HistoryWriter(WriteAndTell write, Outcome outcome, Prepare prepare)
    : write_(std::move(write)),
      outcome_(std::move(outcome)),
      prepare_(std::move(prepare)),
      worker_([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_or_stop_.notify_one();
  worker_.join();
}

void HistoryWriter::Expect() {
  if (!prepare_) return;
  {
    const std::lock_guard lock(mutex_);
    expected_ = true;
  }
  work_or_stop_.notify_one();
}

void HistoryWriter::Unexpect() {
  {
    const std::lock_guard lock(mutex_);
    if (!expected_) return;
    expected_ = false;
  }
  work_or_stop_.notify_one();
}

void HistoryWriter::Submit(std::string text) {
  bool idle = false;
  {
    const std::lock_guard lock(mutex_);
    // Ready and watching, the writer sees the text without being woken.
    idle = !writing_ && !waiting_;
    waiting_ = std::move(text);
    expected_ = false;
    handed_over_.store(true, std::memory_order_release);
  }
  work_or_stop_.notify_one();
  // A writer that was asleep or watching starts on this text at once: on a
  // busy processor (or this one) it would otherwise wait until this thread
  // has drawn the call.
  if (idle) std::this_thread::yield();
}

void HistoryWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void HistoryWriter::SetIdleNotice(std::function<void()> notice) {
  const std::lock_guard lock(mutex_);
  idle_notice_ = std::move(notice);
}

bool HistoryWriter::Idle() {
  const std::lock_guard lock(mutex_);
  return !waiting_ && !writing_;
}

void HistoryWriter::Run() {
  // Woken for a text, or by the disk in the middle of a write, the writer has
  // a few microseconds to do that stand between a call and its line on disk.
  thread_priority::RunPromptlyWhenWoken();
  std::unique_lock lock(mutex_);
  for (;;) {
    work_or_stop_.wait(lock, [this] { return waiting_ || stopping_ || expected_ != ready_; });
    if (!waiting_) {
      if (expected_ != ready_ && !stopping_) {
        FollowExpectation(lock);
        continue;
      }
      // A text still waiting is written before the thread ends; what was
      // made ready for none goes.
      if (ready_) {
        ready_ = false;
        lock.unlock();
        prepare_(false);
        lock.lock();
      }
      return;
    }
    ready_ = false;  // the write takes what was made ready
    handed_over_.store(false, std::memory_order_relaxed);
    std::string text = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    bool written = false;
    try {
      written = write_(text);
    } catch (const std::exception& e) {
      std::cerr << "History file not written: " << e.what() << '\n';
    } catch (...) {
      std::cerr << "History file not written: unknown error\n";
    }
    text = std::string();  // freed outside the lock, which Submit waits for
    if (outcome_) outcome_(written);
    lock.lock();
    writing_ = false;
    if (!waiting_) {
      idle_.notify_all();
      if (idle_notice_) {
        const std::function<void()> notice = idle_notice_;
        lock.unlock();
        notice();
        lock.lock();
      }
    }
  }
}

void HistoryWriter::FollowExpectation(std::unique_lock<std::mutex>& lock) {
  const bool ready = ready_ = expected_;
  lock.unlock();
  prepare_(ready);
  if (ready) {
    // The handler is still identifying the call, on the other processor
    // where it can: watching for its text a moment spares the wake-up of a
    // sleeping thread when it comes. Each look yields, so that a handler
    // waiting for this same processor runs at once. A longer search (a
    // large phone book) finds the writer asleep, woken as ever.
    const auto until = std::chrono::steady_clock::now() + kWatchForText;
    while (!handed_over_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
  }
  lock.lock();
}

void SaveHistory(HistoryWriter& writer, HistoryFile& file, LineList& lines, int debug_flag,
                 const std::tm& now) {
  writer.WaitUntilIdle();
  SaveHistory(file, lines, debug_flag, now);
}

}  // namespace calllog
