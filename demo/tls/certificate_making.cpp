/*
 * Wraps the OpenSSL calls that building a certificate needs into functions that throw
 * std::runtime_error through require. Callers first make a key, then a certificate, then set the
 * issuer, add extensions and sign it themselves, and end with write_key and write_certificate,
 * which both go through write_pem.
 */
#include "demo/tls/certificate_making.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vellox::tls {
namespace {

void write_pem(const std::string& path, bool secret, const std::function<int(FILE*)>& writer) {
  FILE* file = std::fopen(path.c_str(), "w");
  require(file != nullptr, "a file cannot be created");
  // The owner-only mode is set before anything is written, so the key's bytes never sit in a file
  // other users can read.
  if (secret) ::fchmod(fileno(file), 0600);
  const int written = writer(file);
  const int closed = std::fclose(file);
  // The PEM writers return 1 on success. The result of fclose is checked too, because buffered
  // data may only fail to reach the disk when the file is closed.
  require(written == 1 && closed == 0, "a file cannot be written");
}

}  // namespace

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the TLS certificate: ") + what);
}

KeyPointer make_key() {
  KeyPointer key(EVP_EC_gen("P-256"));
  require(key != nullptr, "no key");
  return key;
}

CertificatePointer make_certificate(EVP_PKEY* key, const char* organisation, const char* common_name) {
  CertificatePointer certificate(X509_new());
  require(certificate != nullptr, "no certificate");
  X509* cert = certificate.get();
  // The version field counts from zero, so 2 makes a version 3 certificate; extensions need
  // version 3.
  require(X509_set_version(cert, 2) == 1, "version");
  std::FILE* random = std::fopen("/dev/urandom", "rb");
  long serial = 1;
  if (random != nullptr) {
    // A failed read leaves serial at 1.
    if (std::fread(&serial, sizeof serial, 1, random) != 1) serial = 1;
    std::fclose(random);
  }
  // -(serial + 1) maps every negative value to a non-negative one without overflow: LONG_MIN
  // becomes LONG_MAX, and -1 becomes 0.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial < 0 ? -(serial + 1) : serial);
  // Starting an hour back lets a peer whose clock runs up to an hour behind accept the certificate
  // at once.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
  require(X509_set_pubkey(cert, key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(organisation), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return certificate;
}

void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  // No configuration database is used, so only plain values such as "critical,CA:TRUE" can be
  // given.
  X509V3_set_ctx_nodb(&context);
  // The issuer in the context is what "keyid:always" and "hash" identifiers are taken from.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr, "an extension is refused");
  const int added = X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores its own copy, so our extension is freed here before the result is checked;
  // it does not leak when require throws.
  X509_EXTENSION_free(extension);
  require(added == 1, "an extension cannot be added");
}

void write_key(const std::string& path, EVP_PKEY* key) {
  write_pem(path, true,
            [&](FILE* file) { return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

void write_certificate(const std::string& path, X509* certificate) {
  write_pem(path, false, [&](FILE* file) { return PEM_write_X509(file, certificate); });
}

}  // namespace vellox::tls
