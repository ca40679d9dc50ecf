#include "demo/tls/self_signed_identity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vellox::tls {
namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* pointer) const { Free(pointer); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePointer = std::unique_ptr<X509, Freer<X509, X509_free>>;

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the TLS certificate: ") + what);
}

void add_extension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr, "an extension is refused");
  const int added = X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  require(added == 1, "an extension cannot be added");
}

void write_pem(const std::string& path, bool secret, const std::function<int(FILE*)>& writer) {
  FILE* file = std::fopen(path.c_str(), "w");
  require(file != nullptr, "a file cannot be created");
  if (secret) ::fchmod(fileno(file), 0600);
  const int written = writer(file);
  const int closed = std::fclose(file);
  require(written == 1 && closed == 0, "a file cannot be written");
}

}  // namespace

SelfSignedIdentity::SelfSignedIdentity() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellox-tls-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  require(::mkdtemp(buffer.data()) != nullptr, "no temporary folder");
  folder_ = buffer.data();
  certificate_path_ = folder_ + "/cert.pem";
  key_path_ = folder_ + "/key.pem";

  try {
    KeyPointer key(EVP_EC_gen("P-256"));
    require(key != nullptr, "no key");
    CertificatePointer certificate(X509_new());
    require(certificate != nullptr, "no certificate");
    X509* cert = certificate.get();
    require(X509_set_version(cert, 2) == 1, "version");
    std::FILE* random = std::fopen("/dev/urandom", "rb");
    long serial = 1;
    if (random != nullptr) {
      if (std::fread(&serial, sizeof serial, 1, random) != 1) serial = 1;
      std::fclose(random);
    }
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial < 0 ? -(serial + 1) : serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    require(X509_set_pubkey(cert, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vellox demo"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    require(X509_set_issuer_name(cert, name) == 1, "issuer");
    add_extension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    add_extension(cert, NID_key_usage, "critical,digitalSignature");
    add_extension(cert, NID_ext_key_usage, "serverAuth");
    add_extension(cert, NID_subject_key_identifier, "hash");
    require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

    write_pem(key_path_, true,
              [&](FILE* file) { return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    write_pem(certificate_path_, false, [&](FILE* file) { return PEM_write_X509(file, cert); });
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

SelfSignedIdentity::~SelfSignedIdentity() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace vellox::tls
