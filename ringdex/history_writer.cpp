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
                    &file, std::move(outcome)) {}

HistoryWriter::HistoryWriter(WriteText write, Outcome outcome)
    : HistoryWriter(WriteAndTell([write = std::move(write)](const std::string& text) {
                      write(text);
                      return true;
                    }),
                    nullptr, std::move(outcome)) {}

HistoryWriter::HistoryWriter(WriteAndTell write, HistoryFile* file, Outcome outcome)
    : write_(std::move(write)), file_(file), outcome_(std::move(outcome)), worker_([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    text_or_stop_.store(true, std::memory_order_release);
  }
  work_or_stop_.notify_one();
  worker_.join();
}

void HistoryWriter::Expect() {
  {
    const std::lock_guard lock(mutex_);
    if (woken_ || stopping_) return;  // busy: it finds the text when it is done
    expected_ = true;
    woken_ = true;
  }
  work_or_stop_.notify_one();
}

void HistoryWriter::Submit(std::string text) {
  bool asleep = false;
  {
    const std::lock_guard lock(mutex_);
    asleep = !woken_;
    woken_ = true;
    waiting_ = std::move(text);
    text_or_stop_.store(true, std::memory_order_release);
  }
  work_or_stop_.notify_one();
  // A writer that was asleep starts on this text at once: on a busy
  // processor it would otherwise wait until this thread has drawn the call.
  if (asleep) std::this_thread::yield();
}

void HistoryWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void HistoryWriter::SetIdleNotice(std::function<void()> notice) {
  const std::lock_guard lock(mutex_);
  idle_notice_ = std::move(notice);
}

void HistoryWriter::SetAfterWrite(std::function<void()> job) {
  const std::lock_guard lock(mutex_);
  after_write_ = std::move(job);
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
    if (!waiting_ && !expected_ && !stopping_) {
      woken_ = false;
      work_or_stop_.wait(lock, [this] { return waiting_ || expected_ || stopping_; });
    }
    if (expected_ && !waiting_ && !stopping_) {
      BeginNext(lock);
      lock.unlock();
      WatchForText();
      lock.lock();
    }
    expected_ = false;
    if (!waiting_) {
      if (stopping_) return;
      continue;  // the text did not come in time: it wakes the writer when it does
    }
    // A text still waiting is written before the thread ends.
    std::string text = std::move(*waiting_);
    waiting_.reset();
    text_or_stop_.store(stopping_, std::memory_order_relaxed);
    writing_ = true;
    std::optional<atomic_file::BegunReplace> begun = std::move(next_);
    next_.reset();
    lock.unlock();
    bool written = false;
    try {
      written = begun ? file_->SaveQuietly(text, std::move(*begun)) : write_(text);
    } catch (const std::exception& e) {
      std::cerr << "History file not written: " << e.what() << '\n';
    } catch (...) {
      std::cerr << "History file not written: unknown error\n";
    }
    text = std::string();  // freed outside the lock, which Submit waits for
    if (outcome_) outcome_(written);
    if (after_write_) {
      try {
        after_write_();
      } catch (const std::exception& e) {
        std::cerr << "After the history write: " << e.what() << '\n';
      }
    }
    lock.lock();
    if (!waiting_) BeginNext(lock);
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

// The file is made outside the lock: Submit and Expect never wait for it.
void HistoryWriter::BeginNext(std::unique_lock<std::mutex>& lock) {
  if (!file_ || next_ || stopping_) return;
  beginning_ = true;
  lock.unlock();
  std::optional<atomic_file::BegunReplace> begun = file_->BeginQuietSave();
  lock.lock();
  next_ = std::move(begun);
  beginning_ = false;
  idle_.notify_all();
}

void HistoryWriter::DropBegunWrite() {
  std::optional<atomic_file::BegunReplace> begun;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !beginning_ && !writing_; });
    begun = std::move(next_);
    next_.reset();
  }
  // Its temporary file goes here, outside the lock.
}

// Without the lock and without sleeping: a sleeping thread takes tens of
// microseconds to wake, as long as the rest of the write. The handler that
// composes the text may share this processor, so the watch gives it way.
void HistoryWriter::WatchForText() const {
  const auto give_up = std::chrono::steady_clock::now() + kExpectedTextWatch;
  while (!text_or_stop_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::yield();
  }
}

void SaveHistory(HistoryWriter& writer, HistoryFile& file, LineList& lines, int debug_flag,
                 const std::tm& now) {
  writer.WaitUntilIdle();
  writer.DropBegunWrite();
  SaveHistory(file, lines, debug_flag, now);
}

}  // namespace calllog
