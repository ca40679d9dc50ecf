#pragma once
// A throw-away TLS identity for test servers: a fresh key and a self-signed certificate
// for 127.0.0.1 and localhost, written as PEM files into a folder of their own.
#include <string>

namespace vellox::test {

class SelfSignedCertificate {
 public:
  // Makes the key and certificate in a new temporary folder. Throws std::runtime_error
  // when OpenSSL or the file system refuses.
  SelfSignedCertificate();
  ~SelfSignedCertificate();
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  const std::string& certificate_path() const { return certificate_path_; }
  const std::string& key_path() const { return key_path_; }

 private:
  std::string folder_;
  std::string certificate_path_;
  std::string key_path_;
};

}  // namespace vellox::test
