#pragma once
// The OpenSSL steps that making a local TLS identity takes: a key, a certificate with its
// extensions and signature, PEM files.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace vellox::tls {

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* pointer) const { Free(pointer); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePointer = std::unique_ptr<X509, Freer<X509, X509_free>>;

// Throws std::runtime_error naming `what` when `ok` is false.
void require(bool ok, const char* what);

// A fresh P-256 key.
KeyPointer make_key();

// A version 3 certificate for `key`'s public half with a random serial number, valid from
// an hour ago for 30 days, whose subject is O=`organisation`, CN=`common_name`. Issuer,
// extensions and signature are left to the caller.
CertificatePointer make_certificate(EVP_PKEY* key, const char* organisation, const char* common_name);

// Adds an extension written as in OpenSSL's configuration files ("critical,CA:TRUE"),
// with `issuer` as the issuing certificate (the certificate itself when self-signed).
void add_extension(X509* certificate, X509* issuer, int nid, const char* value);

// Writes PEM files; a key's file is readable by its owner only.
void write_key(const std::string& path, EVP_PKEY* key);
void write_certificate(const std::string& path, X509* certificate);

}  // namespace vellox::tls
