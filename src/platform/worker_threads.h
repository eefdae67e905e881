// Whether the process can run work on threads of its own. The browser build
// has the page's one thread: work that would go to a thread runs in place,
// and what only a thread can do (wait for signals) is left out.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VK_WORKER_THREADS 0
#else
#define VK_WORKER_THREADS 1
#endif

namespace platform {

inline constexpr bool kWorkerThreads = VK_WORKER_THREADS != 0;

}  // namespace platform
