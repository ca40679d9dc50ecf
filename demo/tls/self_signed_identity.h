#pragma once
// A TLS identity for local servers (the demo server, test servers): a fresh key and a
// self-signed certificate for 127.0.0.1 and localhost, made with OpenSSL, written as PEM
// files into a private temporary folder that is removed when the identity is destroyed.
#include <string>

#include "demo/tls/private_folder.h"

namespace vellox::tls {

class SelfSignedIdentity {
 public:
  // Throws std::runtime_error when OpenSSL or the file system refuses.
  SelfSignedIdentity();
  SelfSignedIdentity(const SelfSignedIdentity&) = delete;
  SelfSignedIdentity& operator=(const SelfSignedIdentity&) = delete;

  const std::string& certificate_path() const { return certificate_path_; }
  const std::string& key_path() const { return key_path_; }

 private:
  PrivateFolder folder_;
  std::string certificate_path_;
  std::string key_path_;
};

}  // namespace vellox::tls
