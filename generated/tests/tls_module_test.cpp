// The TLS module on its own: verification against a given bundle, which the module reads
// certificate by certificate as chains need them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "demo/tls/issued_identity.h"
#include "generated/hand_written_runtime/ca_bundle.h"
#include "generated/hand_written_runtime/tls_module_loader.h"
#include "tests/support/https_test_server.h"

namespace vellox::api::http {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens a verified connection to the server with `bundle` as the trusted certificates;
// empty when it succeeded, else the module's reason.
std::string verified_open(const vellox::test::HttpsTestServer& server, const std::string& host,
                          const std::string& bundle) {
  const TlsModule& module = tls_module();
  vellox_tls_target target{};
  target.host = host.c_str();
  target.port = static_cast<unsigned short>(server.port());
  target.verify = 1;
  target.ca_pem = bundle.data();
  target.ca_pem_length = bundle.size();
  target.timeout_ms = 5000;
  char error[512] = "";
  vellox_tls_connection* connection = module.open(&target, error, sizeof error);
  if (connection == nullptr) return error[0] != '\0' ? error : "failed without a reason";
  module.close(connection);
  return {};
}

TEST(TlsModule, TrustsAServerWhoseCertificateIsInTheBundleWhereverItStands) {
  const vellox::test::HttpsTestServer server;  // its certificate is self-signed: its own CA
  const std::string own = file_text(server.certificate_path());
  const std::string embedded(ca_bundle());
  ASSERT_FALSE(own.empty());
  const std::pair<const char*, std::string> bundles[] = {
      {"alone", own},
      {"last of the embedded bundle", embedded + "\n" + own},
      {"first", own + embedded},
  };
  for (const auto& [where, bundle] : bundles) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
      SCOPED_TRACE(std::string(where) + ", " + host);
      EXPECT_EQ(verified_open(server, host, bundle), "");
    }
  }
}

// A server whose certificate a private authority issued: trusted through the authority,
// wherever it stands in the bundle, and only under a name the certificate holds.
TEST(TlsModule, TrustsAServerThroughItsIssuerAndStillChecksTheName) {
  const vellox::tls::IssuedIdentity identity;
  const vellox::test::HttpsTestServer server(identity.certificate_path(), identity.key_path());
  const std::string authority = file_text(identity.authority_path());
  const std::string embedded(ca_bundle());
  ASSERT_FALSE(authority.empty());
  for (const std::string& bundle : {embedded + "\n" + authority, authority + embedded}) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
      SCOPED_TRACE(host);
      EXPECT_EQ(verified_open(server, host, bundle), "");
    }
    // "127.1" reaches 127.0.0.1 too, but it is a name the certificate does not hold.
    EXPECT_EQ(verified_open(server, "127.1", bundle), "SSL certificate problem: hostname mismatch");
  }
  EXPECT_EQ(verified_open(server, "127.0.0.1", embedded),
            "SSL certificate problem: unable to get local issuer certificate");
}

TEST(TlsModule, RefusesAServerOutsideTheBundle) {
  const vellox::test::HttpsTestServer server;
  const std::string reason = verified_open(server, "127.0.0.1", std::string(ca_bundle()));
  EXPECT_NE(reason.find("certificate"), std::string::npos) << reason;
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(TlsModule, RefusesABundleWithoutCertificates) {
  const vellox::test::HttpsTestServer server;
  for (const std::string& bundle : {std::string(), std::string("no certificate here"),
                                    std::string("-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n")}) {
    SCOPED_TRACE(bundle);
    EXPECT_EQ(verified_open(server, "127.0.0.1", bundle), "Cannot read the trusted certificates");
  }
}

}  // namespace
}  // namespace vellox::api::http
