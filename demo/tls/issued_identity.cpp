/*
 * Builds a two-level TLS identity in one constructor: a local authority that signs itself, then a
 * server certificate that the authority signs. The authority's key lives only in a local variable,
 * so once the constructor returns no further certificates can be signed with it. folder_ is
 * constructed first, so it removes its files if any later step throws.
 */
#include "demo/tls/issued_identity.h"

#include <openssl/x509v3.h>

#include "demo/tls/certificate_making.h"

namespace vellox::tls {

IssuedIdentity::IssuedIdentity() : folder_("vellox-ca-") {
  authority_path_ = folder_.path() + "/ca.pem";
  certificate_path_ = folder_.path() + "/cert.pem";
  key_path_ = folder_.path() + "/key.pem";

  KeyPointer authority_key = make_key();
  CertificatePointer authority = make_certificate(authority_key.get(), "Vellox local authority", "Vellox local CA");
  X509* ca = authority.get();
  // The authority names itself as issuer; this, together with signing by its own key, makes it
  // self-signed.
  require(X509_set_issuer_name(ca, X509_get_subject_name(ca)) == 1, "issuer");
  add_extension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // The authority's subject key identifier must be present before the server certificate asks for
  // "keyid:always", which takes the identifier from the issuer.
  add_extension(ca, ca, NID_subject_key_identifier, "hash");
  require(X509_sign(ca, authority_key.get(), EVP_sha256()) > 0, "signature of the authority");

  KeyPointer key = make_key();
  CertificatePointer certificate = make_certificate(key.get(), "Vellox local server", "127.0.0.1");
  X509* cert = certificate.get();
  // The issuer name must equal the authority's subject name, or clients cannot link the two
  // certificates when they build the chain.
  require(X509_set_issuer_name(cert, X509_get_subject_name(ca)) == 1, "issuer");
  add_extension(cert, ca, NID_basic_constraints, "critical,CA:FALSE");
  add_extension(cert, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  add_extension(cert, ca, NID_key_usage, "critical,digitalSignature");
  add_extension(cert, ca, NID_ext_key_usage, "serverAuth");
  add_extension(cert, ca, NID_authority_key_identifier, "keyid:always");
  // The server certificate is signed with the authority's key, not its own.
  require(X509_sign(cert, authority_key.get(), EVP_sha256()) > 0, "signature of the server certificate");

  // Only the authority's certificate, the server key and the server certificate are written; the
  // authority's key is never saved.
  write_certificate(authority_path_, ca);
  write_key(key_path_, key.get());
  write_certificate(certificate_path_, cert);
}

}  // namespace vellox::tls
