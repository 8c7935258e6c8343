#pragma once
// SIGTERM and SIGINT delivered as an ordinary event of the main thread's loop: the signal handler
// only writes to a pipe, and the loop runs the action.
#include <functional>

namespace QuitSignals {

// Installs the handlers once; the action runs on the main thread for every signal. False when
// the pipe could not be made or the handlers were already installed.
bool Install(std::function<void()> action);

}  // namespace QuitSignals
