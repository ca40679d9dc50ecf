#pragma once
// The server's TLS identity: a fresh key and a self-signed certificate for 127.0.0.1
// and localhost, made with OpenSSL when the server starts, written as PEM files into a
// private temporary folder that is removed again when the identity is destroyed.
#include <string>

namespace vellox::demo {

class TlsIdentity {
 public:
  // Throws std::runtime_error when OpenSSL or the file system refuses.
  TlsIdentity();
  ~TlsIdentity();
  TlsIdentity(const TlsIdentity&) = delete;
  TlsIdentity& operator=(const TlsIdentity&) = delete;

  const std::string& certificate_path() const { return certificate_path_; }
  const std::string& key_path() const { return key_path_; }

 private:
  std::string folder_;
  std::string certificate_path_;
  std::string key_path_;
};

}  // namespace vellox::demo
