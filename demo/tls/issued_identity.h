#pragma once
// A TLS identity issued by a certificate authority of its own, for local servers whose
// certificate a client trusts through that authority rather than through the certificate
// itself: a fresh authority (key and self-signed CA certificate) and a server certificate
// for 127.0.0.1 and localhost that it signed. PEM files in a private temporary folder
// that is removed when the identity is destroyed.
#include <string>

#include "demo/tls/private_folder.h"

namespace vellox::tls {

class IssuedIdentity {
 public:
  // Throws std::runtime_error when OpenSSL or the file system refuses.
  IssuedIdentity();
  IssuedIdentity(const IssuedIdentity&) = delete;
  IssuedIdentity& operator=(const IssuedIdentity&) = delete;

  // The authority's certificate: what a client adds to its trusted certificates.
  const std::string& authority_path() const { return authority_path_; }
  // The server's certificate and key.
  const std::string& certificate_path() const { return certificate_path_; }
  const std::string& key_path() const { return key_path_; }

 private:
  PrivateFolder folder_;
  std::string authority_path_;
  std::string certificate_path_;
  std::string key_path_;
};

}  // namespace vellox::tls
