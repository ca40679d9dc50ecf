#include "demo/tls/self_signed_identity.h"

#include <openssl/x509v3.h>


#include "demo/tls/certificate_making.h"

namespace vellox::tls {

SelfSignedIdentity::SelfSignedIdentity() : folder_("vellox-tls-") {
  certificate_path_ = folder_.path() + "/cert.pem";
  key_path_ = folder_.path() + "/key.pem";

  KeyPointer key = make_key();
  CertificatePointer certificate = make_certificate(key.get(), "Vellox demo", "127.0.0.1");
  X509* cert = certificate.get();
  // Issuer and subject are the same name, and the certificate is signed with its own key.
  require(X509_set_issuer_name(cert, X509_get_subject_name(cert)) == 1, "issuer");
  // The certificate passes itself as its own issuer to the extension context.
  add_extension(cert, cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  add_extension(cert, cert, NID_key_usage, "critical,digitalSignature");
  add_extension(cert, cert, NID_ext_key_usage, "serverAuth");
  add_extension(cert, cert, NID_subject_key_identifier, "hash");
  require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

  write_key(key_path_, key.get());
  write_certificate(certificate_path_, cert);
}

}  // namespace vellox::tls
