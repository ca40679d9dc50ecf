#pragma once
// The demo server's data: collections of objects (accounts, policies, backups, ...), the
// settings and status pages, and the audit trail. Objects are JSON objects holding the
// union of the fields that the collection's answer models show; answers are cut from
// them model by model. Not thread-safe: the caller serialises access.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "demo/api_routes.h"
#include "demo/value_generator.h"
#include "src/json/value.h"

namespace vellox::demo {

struct Collection {
  std::string name;       // "policies"
  std::string key_field;  // "id", "snapshot_id", "name"
  bool integer_keys = true;
  std::vector<const api::ModelDesc*> models;  // read model and list item model
  std::vector<json::Value> records;           // in creation order
  long long next_id = 1;
};

struct AuditEntry {
  std::string time, user, action, object, detail;
};

class RecordStore {
 public:
  // Lays out a collection for every service with objects, and fills them, the pages and
  // the audit trail from the seed document; missing fields get generated values.
  RecordStore(const RouteTable& routes, const json::Value& seed, const ValueGenerator& generator);

  Collection* collection(const std::string& name);
  json::Value* find(Collection& collection, const std::string& key);
  // Index of the object in collection.records, or -1.
  long find_index(const Collection& collection, const std::string& key) const;

  // Makes a new object from a request body; the key is the next free number.
  json::Value& create(Collection& collection, const json::Value& body, const api::ModelDesc* body_model);
  // Adds an object with the given key (for collections keyed by texts).
  json::Value& insert(Collection& collection, const std::string& key);

  // Copies the body's fields onto the object where the object has such a field, nested
  // objects included; a nested body object whose name the object lacks is matched by
  // joined names ("retention": {"daily": 7} sets "retention_daily"). Secrets (fields of
  // format "password") are never kept.
  void merge(json::Value& record, const json::Value& body, const std::vector<const api::ModelDesc*>& models,
             const api::ModelDesc* body_model) const;

  // The object cut to an answer model: every field of the model, from the object (or a
  // nested object of it) where it has one, generated otherwise.
  json::Value project(const json::Value& record, const api::ModelDesc& model, long long number) const;

  json::Value& singleton(const std::string& name);
  std::vector<AuditEntry>& audit() { return audit_; }
  void record_audit(const std::string& user, const std::string& action, const std::string& object,
                    const std::string& detail);

  const ValueGenerator& generator() const { return *generator_; }
  static std::string key_text(const json::Value& key);

 private:
  // Generates every field of the models that the object shows neither itself nor in a
  // nested object; `creation` gives the values of an object made by a request.
  void complete(json::Value& record, const std::vector<const api::ModelDesc*>& models, long long number,
                bool creation) const;

  const ValueGenerator* generator_;
  std::map<std::string, Collection> collections_;
  std::map<std::string, json::Value> singletons_;
  std::vector<AuditEntry> audit_;
};

// Replaces every "@now..." text in the value by its timestamp.
void resolve_times(json::Value& value, std::time_t now);

}  // namespace vellox::demo
