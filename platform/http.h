#pragma once
// Blocking HTTP and HTTPS GET for worker threads (the update thread, the download tasks). Each
// calling thread gets its own QNetworkAccessManager, kept for the thread's life, and each call
// runs its own local event loop: nothing ever waits on the main thread's event loop.
//
// HTTPS trusts the system's certificate store plus the PEM file named by
// AppSettings::ExtraCaCertificates() (at most kMaxExtraCaBytes), read once per process (again
// only if the setting names another file). Any certificate error fails the request.
//
// Memory stays bounded whatever the body's size and speed: the network layer reads ahead at most
// kReadAheadBytes, and the body goes to the sink as it arrives.
//
// Errors (ClassName() is what the updater shows):
//   ENetHTTPClientException       transport failure: refused, unknown host, connection lost...
//   ENetHTTPCertificateException  (an ENetHTTPClientException) TLS handshake or certificate error
//   ENetHTTPTimeoutException      (an ENetHTTPClientException) one of the Options time-outs ran out
//   ENetHTTPTooLargeException     (an ENetHTTPClientException) the body is over Options::maxBodyBytes
//   EHTTPProtocolException        a non-2xx answer while Options::errorOnStatus is set
//   EWriteError                   the sink refused the body
#include "platform/exceptions.h"

#include <QString>

#include <functional>

class QIODevice;

KORVALEND_EXCEPTION(ENetHTTPClientException, Exception);
KORVALEND_EXCEPTION(ENetHTTPCertificateException, ENetHTTPClientException);
KORVALEND_EXCEPTION(ENetHTTPTimeoutException, ENetHTTPClientException);
KORVALEND_EXCEPTION(ENetHTTPTooLargeException, ENetHTTPClientException);

class EHTTPProtocolException : public Exception {
public:
    EHTTPProtocolException(int statusCode, QString message)
        : Exception(std::move(message)), FStatusCode(statusCode) {}
    QString ClassName() const override { return QStringLiteral("EHTTPProtocolException"); }
    int StatusCode() const { return FStatusCode; }

private:
    int FStatusCode;
};

namespace Http {

constexpr qint64 kMaxExtraCaBytes = 4 * 1024 * 1024;
constexpr qint64 kReadAheadBytes = 1024 * 1024;
constexpr int kCancelPollMs = 50;

// Time-outs in milliseconds; 0 switches one off. All start when Get is called.
struct Options {
    // Until the connection (with its TLS handshake) is up and the request has been sent.
    int connectTimeoutMs = 0;
    // Until the answer starts (its status line and headers arrived), counted from the call;
    // the body's transfer is not limited by it (the stall and total time-outs watch that).
    int responseTimeoutMs = 0;
    // Longest silence: no connection progress and no byte received for this long ends the call.
    int inactivityTimeoutMs = 0;
    // A non-2xx final status raises EHTTPProtocolException and nothing reaches the sink; when
    // false the body of any status is written and the status returned.
    bool errorOnStatus = true;
    // Until the whole body has arrived, counted from the call.
    int totalTimeoutMs = 0;
    // Largest body accepted, announced or received; 0: no limit.
    qint64 maxBodyBytes = 0;
    // Asked about every kCancelPollMs while the call runs: true ends it (ENetHTTPClientException).
    std::function<bool()> cancelled;
};

// GETs url (scheme, host and port all in it; redirects are followed) and writes the body into
// sink as it arrives. Returns the final HTTP status code. Raises as listed above; after a raise
// the sink may hold part of the body.
int Get(const QString& url, QIODevice& sink, const Options& options = {});

}  // namespace Http
