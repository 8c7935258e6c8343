#pragma once
// The end of a test's connection: closed, and the connection thread waited for with a bound.
#include "net/connection.h"
#include "tests/support/test_env.h"

// True once the connection thread is gone (it may have ended before).
inline bool ConnectionThreadGone() {
    return WaitFor([] { return Net::ClientThread == nullptr; });
}

// Closes the current connection; true once its thread is gone.
inline bool CloseConnectionAndWait() {
    Net::CloseConnection();
    return ConnectionThreadGone();
}
