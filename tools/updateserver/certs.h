#pragma once
// A throw-away certificate authority and a server certificate signed by it, made in memory at
// start-up with libcrypto, so that a client trusts the server by trusting the CA alone.
#include <QByteArray>
#include <QHostAddress>
#include <QString>

struct TestCertificates {
    QByteArray CaPem;         // the CA certificate
    QByteArray ServerPem;     // the server certificate
    QByteArray ServerKeyPem;  // its private key (unencrypted PKCS#8)
};

// The server certificate names localhost, 127.0.0.1, ::1 and address (subjectAltName).
bool MakeTestCertificates(const QHostAddress& address, TestCertificates& out, QString& error);
