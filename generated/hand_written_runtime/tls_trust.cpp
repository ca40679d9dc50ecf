#include "generated/hand_written_runtime/tls_trust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "generated/hand_written_runtime/pem_certificates.h"

namespace vellox::tls {
namespace {

// One certificate of the bundle, still encoded, with its subject's DER bytes.
struct Entry {
  PemCertificate certificate;
  bool added = false;  // already decoded into the store
};

struct Bundle {
  std::vector<Entry> entries;
};

std::unique_ptr<Bundle> split_bundle(std::string_view pem) {
  auto bundle = std::make_unique<Bundle>();
  for (PemCertificate& certificate : pem_certificates(pem)) bundle->entries.push_back(Entry{std::move(certificate)});
  return bundle;
}

// Decodes one entry into the store; the certificate, or nullptr when it does not decode.
X509* add_to_store(X509_STORE* store, Entry& entry) {
  const std::string& der = entry.certificate.der;
  const auto* data = reinterpret_cast<const unsigned char*>(der.data());
  X509* certificate = d2i_X509(nullptr, &data, static_cast<long>(der.size()));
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
    const PemCertificate& candidate = entry.certificate;
    if (candidate.subject_length != wanted_length ||
        std::memcmp(candidate.der.data() + candidate.subject_at, wanted, wanted_length) != 0) {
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
  X509_free(found);
  // The verifier takes a reference of its own to what a lookup answers and never gives back
  // the lookup's, so the answer is lent: the store's own certificate, holding no reference.
  X509_OBJECT* kept = X509_OBJECT_retrieve_by_subject(X509_STORE_get0_objects(store), X509_LU_X509, name);
  if (kept == nullptr) return 0;
  X509* certificate = X509_OBJECT_get0_X509(kept);
  if (X509_OBJECT_set1_X509(result, certificate) != 1) return 0;
  X509_free(certificate);  // the reference set1 took
  return 1;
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
