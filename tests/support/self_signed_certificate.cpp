#include "self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vellox::test {
namespace {

// Lets unique_ptr free an OpenSSL object with the free function that matches its type.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using NamePtr = std::unique_ptr<X509_NAME, Deleter<X509_NAME, X509_NAME_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the test certificate: ") + what);
}

// The certificate is both issuer and subject in the context; the value is parsed in OpenSSL's
// configuration syntax, and -1 appends the extension at the end.
void add_extension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  check(extension != nullptr, "extension");
  check(X509_add_ext(certificate, extension.get(), -1) == 1, "add extension");
}

// The file is closed even when writing failed, and both results are checked only then, so a throw
// leaves no handle open. Writers take a const void*, so this one function serves both key and
// certificate.
void write_file(const std::string& path, bool (*writer)(FILE*, const void*), const void* object) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr, "open output file");
  const bool written = writer(file, object);
  const bool closed = std::fclose(file) == 0;
  check(written && closed, "write output file");
}

bool write_key(FILE* file, const void* key) {
  // No cipher and no passphrase, so the key is written unencrypted and the server can load it
  // without a prompt.
  return PEM_write_PrivateKey(file, static_cast<EVP_PKEY*>(const_cast<void*>(key)), nullptr, nullptr, 0,
                              nullptr, nullptr) == 1;
}

bool write_certificate(FILE* file, const void* certificate) {
  return PEM_write_X509(file, static_cast<X509*>(const_cast<void*>(certificate))) == 1;
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, null-terminated copy of
  // the pattern.
  std::string pattern = (std::filesystem::temp_directory_path() / "vellox-tls-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  check(mkdtemp(buffer.data()) != nullptr, "temporary folder");
  folder_ = buffer.data();
  certificate_path_ = folder_ + "/certificate.pem";
  key_path_ = folder_ + "/key.pem";

  KeyPtr key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key");

  CertPtr certificate(X509_new());
  check(certificate != nullptr, "certificate");
  // Version numbers count from zero: 2 makes an X.509 v3 certificate, which the extensions below
  // need.
  check(X509_set_version(certificate.get(), 2) == 1, "version");
  check(ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1) == 1, "serial");
  // Valid from an hour before now until seven days after, so a clock slightly behind still accepts
  // it.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
  check(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");

  X509_NAME* name = X509_get_subject_name(certificate.get());
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) == 1,
        "common name");
  // Issuer equals subject, which with the signature by its own key below makes it self-signed.
  check(X509_set_issuer_name(certificate.get(), name) == 1, "issuer");
  add_extension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  add_extension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
  check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

  write_file(key_path_, &write_key, key.get());
  write_file(certificate_path_, &write_certificate, certificate.get());
}

SelfSignedCertificate::~SelfSignedCertificate() {
  std::error_code ignored;
  // The error_code overload does not throw, so a failed removal cannot escape the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace vellox::test
