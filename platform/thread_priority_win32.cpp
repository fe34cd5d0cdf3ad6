#include "platform/thread_priority.h"

// Windows: a priority above the normal one, which the system gives a thread
// of a normal process without any privilege. A woken thread of a higher
// priority takes the processor from the user-interface thread at once.

#include <windows.h>

namespace thread_priority {

void RunPromptlyWhenWoken() { ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }

}  // namespace thread_priority
