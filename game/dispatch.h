#pragma once
// The server's keywords and the handlers the dispatcher hands their messages to.
#include <QString>

#include <span>

class TForm1;

using TMessageHandler = void (*)(TForm1& f, const QString& payload);
struct TServerRoute {
    const char16_t* Keyword;  // in upper case
    TMessageHandler Handler;
};
// Every keyword the dispatcher knows, each once.
std::span<const TServerRoute> ServerRoutes();
