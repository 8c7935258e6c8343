#pragma once
// Records what Net::SendCommand sends, synchronously and unframed, for the recorder's life: no
// thread, no socket. Take() returns the commands sent since the last Take.
#include "net/connection.h"

#include <QStringList>

#include <utility>

class CommandSink {
public:
    CommandSink() {
        Net::SetCommandSink([this](const QString& command) { FSent << command; });
    }
    ~CommandSink() { Net::SetCommandSink(nullptr); }
    CommandSink(const CommandSink&) = delete;
    CommandSink& operator=(const CommandSink&) = delete;

    QStringList Take() { return std::exchange(FSent, {}); }
    qsizetype Pending() const { return FSent.size(); }

private:
    QStringList FSent;
};
