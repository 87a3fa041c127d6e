#pragma once

namespace morvane {

// Whether the program can start threads of its own: everywhere but in a page's WebAssembly
// built without them (a page opened from a file cannot share memory between threads).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsCanStart = false;
#else
inline constexpr bool kThreadsCanStart = true;
#endif

} // namespace morvane
