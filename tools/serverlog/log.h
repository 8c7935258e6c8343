#pragma once
// The local servers' log: one line per event, flushed at once so that a test reads it while the
// server runs. Goes to the --log file or to standard output.
#include <QString>

namespace ServerLog {

bool Open(const QString& path);  // empty path: standard output
void Line(const QString& text);

}  // namespace ServerLog
