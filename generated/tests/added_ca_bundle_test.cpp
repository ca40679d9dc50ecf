// VELLOX_CA_BUNDLE: the file of added CA certificates, read before anything is sent.
#include "generated/hand_written_runtime/added_ca_bundle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "generated/hand_written_runtime/ca_bundle.h"

namespace vellox::api::http {
namespace {

class AddedCaBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellox_ca_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string write(const std::string& name, const std::string& content) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // The failure text for `setting`; fails the test when the setting is accepted.
  static std::string refusal(const std::string& setting) {
    try {
      added_ca_bundle(setting.c_str());
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    ADD_FAILURE() << "accepted: " << setting;
    return {};
  }

  // One certificate of the shipped bundle, as a PEM block.
  static std::string one_certificate() {
    const std::string bundle(ca_bundle());
    const std::size_t begin = bundle.find("-----BEGIN CERTIFICATE-----");
    const std::size_t end = bundle.find("-----END CERTIFICATE-----", begin) + 25;
    return bundle.substr(begin, end - begin) + "\n";
  }

  std::filesystem::path folder_;
};

TEST_F(AddedCaBundle, UnsetOrEmptyMeansNoAddedCertificates) {
  EXPECT_EQ(added_ca_bundle(nullptr), std::nullopt);
  EXPECT_EQ(added_ca_bundle(""), std::nullopt);
}

TEST_F(AddedCaBundle, AFileWithACertificateIsReadWhole) {
  const std::string text = "# company roots\n" + one_certificate() + "trailing words\n";
  EXPECT_EQ(added_ca_bundle(write("roots.pem", text).c_str()), text);
}

TEST_F(AddedCaBundle, AFileThatCannotBeReadIsNamedWithItsReason) {
  const std::string missing = (folder_ / "missing.pem").string();
  const std::string fifo = (folder_ / "fifo.pem").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = write("large.pem", "");
  std::filesystem::resize_file(large, MAX_ADDED_CA_BUNDLE_BYTES + 1);
  const std::pair<std::string, std::string> cases[] = {
      {missing, "No such file or directory"},
      {folder_.string(), "it is not a regular file"},
      {fifo, "it is not a regular file"},  // refused at once, not waited on
      {large, "it is larger than 16777216 bytes"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(refusal(path),
              "VELLOX_CA_BUNDLE names '" + path + "', which cannot be read (" + reason + "); the request was not sent");
  }
}

TEST_F(AddedCaBundle, AFileWithoutACertificateIsRefusedWithoutQuotingIt) {
  const std::string secret_line = "MC4CAQAwBQYDK2VwBCIEIHZlbGxveC1zZWNyZXQta2V5LW1hdGVyaWFs";
  const std::pair<const char*, std::string> cases[] = {
      {"empty.pem", ""},
      {"key.pem", "-----BEGIN PRIVATE KEY-----\n" + secret_line + "\n-----END PRIVATE KEY-----\n"},
      {"broken.pem", "-----BEGIN CERTIFICATE-----\n" + secret_line + "\n-----END CERTIFICATE-----\n"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const std::string path = write(name, content);
    const std::string text = refusal(path);
    EXPECT_EQ(text, "VELLOX_CA_BUNDLE names '" + path + "', which holds no PEM certificate; the request was not sent");
    EXPECT_EQ(text.find(secret_line), std::string::npos);
  }
}

TEST_F(AddedCaBundle, APathIsQuotedSoThatControlCharactersStayVisible) {
  const std::string path = (folder_ / "a\nb\x1b.pem").string();
  EXPECT_EQ(refusal(path), "VELLOX_CA_BUNDLE names '" + folder_.string() +
                               "/a\\nb\\x1b.pem', which cannot be read (No such file or directory); the request was "
                               "not sent");
}

TEST_F(AddedCaBundle, AFileWithoutReadPermissionIsNamed) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  const std::string path = write("private.pem", one_certificate());
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_EQ(refusal(path), "VELLOX_CA_BUNDLE names '" + path +
                               "', which cannot be read (Permission denied); the request was not sent");
}

}  // namespace
}  // namespace vellox::api::http
