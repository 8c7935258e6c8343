/*
 * Generates a throwaway certificate authority and a server certificate it signs, each on a fresh
 * P-256 key, and returns both certificates and the server key as PEM text. MakeTestCertificates
 * calls the helpers in order: keys, then the self-signed CA with its extensions, then the server
 * certificate naming the CA as issuer, then PEM export. Any failure stops at once and stores the
 * first queued OpenSSL error in error. OpenSSL objects sit in unique_ptr with Deleter, so early
 * returns free them. Certificates run from an hour back to 30 days ahead.
 */
#include "tools/updateserver/certs.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// Holds the OpenSSL free function as a template argument, so each pointer alias below carries no
// deleter state.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// 30 days, which is 2,592,000 seconds.
constexpr long kValidSeconds = 30L * 24 * 3600;
constexpr long kBackdateSeconds = 3600;  // clocks of client and server may differ a little

// Reports only the oldest error in the thread's OpenSSL queue, prefixed with the stage that
// failed.
QString LastOpenSslError(const char* step) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QLatin1String(text));
}

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // Giving the issuer here lets extensions such as the authority key identifier read the
    // issuer's key; for the CA the certificate is its own issuer.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool SetRandomSerial(X509* cert) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    // Serials must be positive; clearing the top bit keeps the value below 2^127, so its DER form
    // needs no extra leading zero byte and stays within 16 bytes.
    bytes[0] &= 0x7F;  // positive
    std::unique_ptr<BIGNUM, Deleter<BN_free>> bn(BN_bin2bn(bytes, sizeof bytes, nullptr));
    return bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert)) != nullptr;
}

// An unsigned certificate for key with common name cn, issued by issuer (itself when null).
X509Ptr MakeCertificate(EVP_PKEY* key, const char* cn, X509* issuer) {
    X509Ptr cert(X509_new());
    // Version value 2 means X.509 v3, the version that allows the extensions added later.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !SetRandomSerial(cert.get())) return nullptr;
    // notBefore becomes now minus 3600 seconds and notAfter now plus kValidSeconds.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds))
        return nullptr;
    X509_NAME* name = X509_get_subject_name(cert.get());
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Korvalend tests"), -1, -1,
                                   0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1,
                                   -1, 0) != 1)
        return nullptr;
    // With no issuer, the issuer name is the certificate's own subject, making it self-signed.
    if (X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name) != 1 ||
        X509_set_pubkey(cert.get(), key) != 1)
        return nullptr;
    return cert;
}

bool Sign(X509* cert, EVP_PKEY* key) {
    return X509_sign(cert, key, EVP_sha256()) > 0;
}

// Copies the memory BIO's bytes into the QByteArray before the BIO that owns them is freed.
QByteArray TakeBio(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

QByteArray CertPem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
    return TakeBio(bio.get());
}

QByteArray KeyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The private key is written unencrypted: no cipher and no passphrase.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return TakeBio(bio.get());
}

}  // namespace

bool MakeTestCertificates(const QHostAddress& address, TestCertificates& out, QString& error) {
    // EC P-256: made in microseconds, unlike RSA keys.
    PKeyPtr caKey(EVP_EC_gen("P-256"));
    PKeyPtr serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        error = LastOpenSslError("key generation");
        return false;
    }

    X509Ptr ca = MakeCertificate(caKey.get(), "Korvalend test CA", nullptr);
    if (!ca || !AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        !Sign(ca.get(), caKey.get())) {
        error = LastOpenSslError("CA certificate");
        return false;
    }

    // Always covers localhost over IPv4 and IPv6; any other listen address is appended so that
    // clients connecting to it also match the certificate.
    QString san = QStringLiteral("DNS:localhost,IP:127.0.0.1,IP:::1");
    const QString listen = address.toString();
    if (listen != QStringLiteral("127.0.0.1") && listen != QStringLiteral("::1"))
        san += QStringLiteral(",IP:") + listen;
    X509Ptr server = MakeCertificate(serverKey.get(), "localhost", ca.get());
    // Signed with the CA key, so a client that trusts CaPem accepts this certificate; the
    // authority key identifier requires the CA as issuer in the context.
    if (!server || !AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
        !AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
        !AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        !AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
        !AddExtension(server.get(), ca.get(), NID_subject_alt_name, san.toLatin1().constData()) ||
        !Sign(server.get(), caKey.get())) {
        error = LastOpenSslError("server certificate");
        return false;
    }

    out.CaPem = CertPem(ca.get());
    out.ServerPem = CertPem(server.get());
    out.ServerKeyPem = KeyPem(serverKey.get());
    // An empty PEM from any of the three exports counts as a failure.
    if (out.CaPem.isEmpty() || out.ServerPem.isEmpty() || out.ServerKeyPem.isEmpty()) {
        error = LastOpenSslError("PEM output");
        return false;
    }
    return true;
}
