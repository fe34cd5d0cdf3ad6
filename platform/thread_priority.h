#pragma once

// How soon the system runs a thread that wakes: for a worker that sleeps
// most of the time and, when woken, has a few microseconds of work that
// someone waits for (the history writer between the parts of a flushed
// write). By default such a thread, woken on the processor where the
// user-interface thread is drawing, waits until the drawing is done; a call
// then reaches the disk a millisecond later than it could.

namespace thread_priority {

// Asks the system to let the calling thread, whenever it wakes, run before
// the threads it would otherwise wait behind. Best effort: where the system
// offers nothing of the kind, or refuses, nothing changes.
void RunPromptlyWhenWoken();

}  // namespace thread_priority
