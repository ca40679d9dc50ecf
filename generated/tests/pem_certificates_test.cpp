// Reading the certificates of a PEM text without OpenSSL, checked against OpenSSL's own
// reading of the shipped bundle.
#include "generated/hand_written_runtime/pem_certificates.h"

#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <string>

#include "generated/hand_written_runtime/ca_bundle.h"

namespace vellox::tls {
namespace {

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(DecodeBase64, StandardVectorsAndPemLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9vYmE=", "fooba"},
      {"Zm9vYmFy", "foobar"},
      {"Zm9v\r\nYm\tFy \n", "foobar"},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string decoded;
    ASSERT_TRUE(decode_base64(text, decoded));
    EXPECT_EQ(decoded, expected);
  }
}

TEST(DecodeBase64, RefusesWhatIsNotBase64) {
  for (const char* text : {"Zg", "Zm9", "Z===", "=Zm9", "Zg==Zg==", "Zm9v!", "Zm9v-_", "Zg=", "Zm8==", "Zm9vYg=x"}) {
    SCOPED_TRACE(text);
    std::string decoded;
    EXPECT_FALSE(decode_base64(text, decoded));
  }
}

TEST(PemCertificates, FindsEveryCertificateOfTheShippedBundleWithTheSubjectOpenSslSees) {
  const std::string_view bundle = vellox::api::http::ca_bundle();
  const std::vector<PemCertificate> certificates = pem_certificates(bundle);
  ASSERT_GT(certificates.size(), 100u);
  EXPECT_EQ(certificates.size(), occurrences(bundle, "-----BEGIN CERTIFICATE-----"));
  for (const PemCertificate& certificate : certificates) {
    const auto* data = reinterpret_cast<const unsigned char*>(certificate.der.data());
    X509* decoded = d2i_X509(nullptr, &data, static_cast<long>(certificate.der.size()));
    ASSERT_NE(decoded, nullptr);
    const unsigned char* subject = nullptr;
    std::size_t subject_length = 0;
    ASSERT_EQ(X509_NAME_get0_der(X509_get_subject_name(decoded), &subject, &subject_length), 1);
    EXPECT_EQ(certificate.der.substr(certificate.subject_at, certificate.subject_length),
              std::string(reinterpret_cast<const char*>(subject), subject_length));
    X509_free(decoded);
  }
}

TEST(PemCertificates, PassesOverBlocksThatHoldNoCertificate) {
  const std::string bundle(vellox::api::http::ca_bundle());
  const std::size_t first_end = bundle.find("-----END CERTIFICATE-----") + 25;
  const std::string first = bundle.substr(bundle.find("-----BEGIN CERTIFICATE-----"), first_end);
  const std::pair<const char*, std::string> cases[] = {
      {"no block", "just text\n"},
      {"a key", "-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIA==\n-----END PRIVATE KEY-----\n"},
      {"not base64", "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n"},
      {"base64 of no DER", "-----BEGIN CERTIFICATE-----\nZm9vYmFy\n-----END CERTIFICATE-----\n"},
      {"empty", "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n"},
      {"cut in the middle", first.substr(0, first.size() / 2) + "\n-----END CERTIFICATE-----\n"},
      {"no end line", first.substr(0, first.size() - 25)},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(pem_certificates(text).empty());
    // Around a good certificate, such blocks leave it alone.
    EXPECT_EQ(pem_certificates(text + "\n" + first + "\n" + text).size(), 1u);
  }
}

}  // namespace
}  // namespace vellox::tls
