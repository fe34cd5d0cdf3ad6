/*
 * Runs history writes on a worker thread through a one-text slot guarded by mutex_. Submit fills
 * the slot and wakes Run, which takes the text out, writes it with the lock released, reports the
 * outcome and runs the follow-up job before it signals idle. Since writing_ stays set during both
 * callbacks, a callback that called WaitUntilIdle would wait for itself.
 */
#include "ringdex/history_writer.h"

#include "platform/program_log.h"

#include <exception>
#include <utility>

namespace calllog {

// The lambda keeps a reference to file, so the file must outlive this writer.
HistoryWriter::HistoryWriter(HistoryFile& file, Outcome outcome, AfterWrite after_write)
    : HistoryWriter(WriteAndReport([&file](const std::string& text) {
                      return file.SaveQuietly(std::string_view(text));
                    }),
                    std::move(outcome), std::move(after_write)) {}

HistoryWriter::HistoryWriter(WriteText write, Outcome outcome, AfterWrite after_write)
    : HistoryWriter(WriteAndReport([write = std::move(write)](const std::string& text) {
                      // If write throws, the return is skipped and written stays false in Run.
                      write(text);
                      return true;
                    }),
                    std::move(outcome), std::move(after_write)) {}

HistoryWriter::HistoryWriter(WriteAndReport write, Outcome outcome, AfterWrite after_write)
    : write_(std::move(write)),
      outcome_(std::move(outcome)),
      after_write_(std::move(after_write)),
      worker_([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
  }
  work_or_stop_.notify_one();
  worker_.join();
}

void HistoryWriter::Submit(std::string text) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(text);
  }
  work_or_stop_.notify_one();
}

void HistoryWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void HistoryWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_or_stop_.wait(lock, [this] { return waiting_ || stopping_; });
    // A text still waiting is written before the thread ends.
    if (!waiting_) return;
    std::string text = std::move(*waiting_);
    // A moved-from optional still holds a value; without the reset, the loop would write again.
    waiting_.reset();
    // Set before the unlock, so WaitUntilIdle never sees an empty slot while the text is still
    // being written.
    writing_ = true;
    lock.unlock();
    bool written = false;
    try {
      written = write_(text);
    } catch (const std::exception& e) {
      program_log::Error(std::string("History file not written: ") + e.what());
    } catch (...) {
      program_log::Error("History file not written: unknown error");
    }
    text = std::string();  // freed outside the lock, which Submit waits for
    if (outcome_) outcome_(written);
    if (after_write_) {
      try {
        after_write_();
      } catch (const std::exception& e) {
        program_log::Error(std::string("After the history write: ") + e.what());
      }
    }
    lock.lock();
    writing_ = false;
    if (!waiting_) idle_.notify_all();
  }
}

void SaveHistory(HistoryWriter& writer, HistoryFile& file, LineList& lines, int debug_flag,
                 const std::tm& now) {
  writer.WaitUntilIdle();
  SaveHistory(file, lines, debug_flag, now);
}

}  // namespace calllog
