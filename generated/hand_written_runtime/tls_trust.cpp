#include "generated/hand_written_runtime/tls_trust.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace vellox::tls {
namespace {

// One certificate of the bundle, still encoded, with its subject's DER bytes.
struct Entry {
  std::string der;
  std::size_t subject_at = 0;
  std::size_t subject_length = 0;
  bool added = false;  // already decoded into the store
};

struct Bundle {
  std::vector<Entry> entries;
};

// Reads the tag and length of the DER element at `at`; false when it does not fit.
bool element(const std::string& der, std::size_t at, unsigned char& tag, std::size_t& header, std::size_t& length) {
  if (at + 2 > der.size()) return false;
  tag = static_cast<unsigned char>(der[at]);
  const auto first = static_cast<unsigned char>(der[at + 1]);
  header = 2;
  length = first;
  if (first & 0x80) {
    const std::size_t count = first & 0x7f;
    if (count == 0 || count > 4 || at + 2 + count > der.size()) return false;
    length = 0;
    for (std::size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(der[at + 2 + i]);
    header += count;
  }
  return at + header + length <= der.size();
}

// Finds the subject of a certificate: Certificate ::= SEQUENCE { tbsCertificate SEQUENCE {
// [0] version OPTIONAL, serialNumber, signature, issuer, validity, subject, ... }, ... }.
bool locate_subject(Entry& entry) {
  unsigned char tag = 0;
  std::size_t header = 0, length = 0;
  if (!element(entry.der, 0, tag, header, length) || tag != 0x30) return false;
  std::size_t at = header;  // into the certificate
  if (!element(entry.der, at, tag, header, length) || tag != 0x30) return false;
  at += header;  // into tbsCertificate
  if (!element(entry.der, at, tag, header, length)) return false;
  if (tag == 0xa0) {
    at += header + length;
  }
  for (int skipped = 0; skipped < 4; ++skipped) {  // serial, signature, issuer, validity
    if (!element(entry.der, at, tag, header, length)) return false;
    at += header + length;
  }
  if (!element(entry.der, at, tag, header, length) || tag != 0x30) return false;
  entry.subject_at = at;
  entry.subject_length = header + length;
  return true;
}

std::unique_ptr<Bundle> split_bundle(std::string_view pem) {
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  auto bundle = std::make_unique<Bundle>();
  std::size_t at = 0;
  while ((at = pem.find(kBegin, at)) != std::string_view::npos) {
    const std::size_t start = at + kBegin.size();
    const std::size_t end = pem.find(kEnd, start);
    if (end == std::string_view::npos) break;
    at = end + kEnd.size();
    std::string base64;
    for (char c : pem.substr(start, end - start)) {
      if (c != '\n' && c != '\r' && c != ' ' && c != '\t') base64 += c;
    }
    if (base64.empty() || base64.size() % 4 != 0) continue;
    Entry entry;
    entry.der.resize(base64.size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(entry.der.data()),
                        reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
    if (decoded < 0) continue;
    std::size_t padding = 0;
    while (padding < 2 && base64[base64.size() - 1 - padding] == '=') ++padding;
    entry.der.resize(static_cast<std::size_t>(decoded) - padding);
    if (locate_subject(entry)) bundle->entries.push_back(std::move(entry));
  }
  return bundle;
}

// Decodes one entry into the store; the certificate, or nullptr when it does not decode.
X509* add_to_store(X509_STORE* store, Entry& entry) {
  const auto* data = reinterpret_cast<const unsigned char*>(entry.der.data());
  X509* certificate = d2i_X509(nullptr, &data, static_cast<long>(entry.der.size()));
  if (certificate == nullptr) return nullptr;
  if (!entry.added) X509_STORE_add_cert(store, certificate);
  entry.added = true;
  return certificate;
}

void free_bundle(void*, void* pointer, CRYPTO_EX_DATA*, int, long, void*) { delete static_cast<Bundle*>(pointer); }

// Where the store keeps its bundle, which goes with the store.
int bundle_index() {
  static const int index =
      CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_X509_STORE, 0, nullptr, nullptr, nullptr, &free_bundle);
  return index;
}

// The lookup's answer for an issuer's name: every certificate of that subject goes into
// the store, the first one is returned. A name whose DER bytes match nothing is looked
// for the slow way, decoding every certificate, so that a chain whose names are encoded
// differently still verifies.
int by_subject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name, X509_OBJECT* result) {
  if (type != X509_LU_X509 || name == nullptr) return 0;
  X509_STORE* store = X509_LOOKUP_get_store(lookup);
  auto* bundle = static_cast<Bundle*>(X509_STORE_get_ex_data(store, bundle_index()));
  if (bundle == nullptr) return 0;
  const unsigned char* wanted = nullptr;
  std::size_t wanted_length = 0;
  if (X509_NAME_get0_der(name, &wanted, &wanted_length) != 1) return 0;

  X509* found = nullptr;
  for (Entry& entry : bundle->entries) {
    if (entry.subject_length != wanted_length ||
        std::memcmp(entry.der.data() + entry.subject_at, wanted, wanted_length) != 0) {
      continue;
    }
    X509* certificate = add_to_store(store, entry);
    if (found == nullptr) {
      found = certificate;
    } else {
      X509_free(certificate);
    }
  }
  if (found == nullptr) {
    for (Entry& entry : bundle->entries) {
      if (entry.added) continue;
      X509* certificate = add_to_store(store, entry);
      if (certificate == nullptr) continue;
      if (found == nullptr && X509_NAME_cmp(X509_get_subject_name(certificate), name) == 0) {
        found = certificate;
      } else {
        X509_free(certificate);
      }
    }
  }
  if (found == nullptr) return 0;
  const int set = X509_OBJECT_set1_X509(result, found);
  X509_free(found);
  return set;
}

}  // namespace

bool trust_bundle(SSL_CTX* context, const char* pem, std::size_t pem_length, std::string& error) {
  std::unique_ptr<Bundle> bundle = split_bundle(std::string_view(pem, pem_length));
  if (bundle->entries.empty()) {
    error = "Cannot read the trusted certificates";
    return false;
  }
  static X509_LOOKUP_METHOD* method = [] {
    X509_LOOKUP_METHOD* made = X509_LOOKUP_meth_new("embedded CA bundle");
    if (made != nullptr) X509_LOOKUP_meth_set_get_by_subject(made, &by_subject);
    return made;
  }();
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  if (method == nullptr || X509_STORE_add_lookup(store, method) == nullptr ||
      X509_STORE_set_ex_data(store, bundle_index(), bundle.get()) != 1) {
    error = "Cannot set up the trusted certificates";
    return false;
  }
  bundle.release();  // freed with the store
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  return true;
}

}  // namespace vellox::tls
