#pragma once
// Part of the TLS module: trust in a PEM bundle of CA certificates without decoding all of
// them. OpenSSL takes about half a millisecond to decode one certificate, so decoding a
// bundle of some 150 costs far more than the rest of a request. The bundle is handed to
// the certificate store as a lookup instead: when a chain needs an issuer, only the
// certificates whose subject is that issuer's name, compared as DER bytes, are decoded.
#include <openssl/ssl.h>

#include <cstddef>
#include <string>

namespace vellox::tls {

// Makes `context` verify the server against the certificates of `pem` (which must stay
// valid while the context lives). False, with the reason in `error`, when the bundle
// holds no certificate.
bool trust_bundle(SSL_CTX* context, const char* pem, std::size_t pem_length, std::string& error);

}  // namespace vellox::tls
