#pragma once
// SIGTERM and SIGINT delivered as an ordinary event of the main thread's loop: the signal handler
// only writes to a pipe, and the loop runs the action. A main thread too busy to serve the loop
// does not keep the process alive: kGraceSeconds after the first signal the process ends itself
// at once, with the exit status 128 + the signal's number.
#include <functional>

namespace QuitSignals {

// Long enough for a clean end on a slow machine (under the sanitizers a clean end took over 3 s).
inline constexpr unsigned kGraceSeconds = 10;

// Installs the handlers once; the action runs on the main thread for every signal. False when
// the pipe could not be made or the handlers were already installed.
bool Install(std::function<void()> action);

}  // namespace QuitSignals
