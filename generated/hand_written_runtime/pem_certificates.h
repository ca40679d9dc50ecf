#pragma once
// The certificates of a PEM text, read without OpenSSL so that the program and its TLS
// module agree on what counts as one: a "-----BEGIN CERTIFICATE-----" block whose base64
// decodes to a DER certificate in which the subject can be found. Any other block, and
// any text between blocks, is passed over.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellox::tls {

struct PemCertificate {
  std::string der;                 // the certificate's DER bytes
  std::size_t subject_at = 0;      // where its subject Name starts in `der`
  std::size_t subject_length = 0;  // the subject's DER length, tag and length included
};

std::vector<PemCertificate> pem_certificates(std::string_view pem);

// Strict base64 (the standard alphabet, "=" padding at the end only), with the line breaks,
// spaces and tabs of PEM between characters ignored. False when `text` is not base64.
bool decode_base64(std::string_view text, std::string& decoded);

}  // namespace vellox::tls
