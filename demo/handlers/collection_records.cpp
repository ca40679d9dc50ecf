/*
 * Helpers the handlers share: singular forms of collection names, field writes guarded by the
 * collection's model, and the 404 for an unknown object.
 */
#include "demo/handlers/collection_records.h"

#include <utility>

#include "demo/model_fields.h"

namespace vellox::demo {

std::string singular(const std::string& collection) {
  // Rule order matters: "policies" must hit the "ies" rule and "classes" the "sses" rule before
  // the plain "s" rule would cut them wrongly.
  if (collection.ends_with("ies")) return collection.substr(0, collection.size() - 3) + "y";
  if (collection.ends_with("sses")) return collection.substr(0, collection.size() - 2);
  if (collection.ends_with("s")) return collection.substr(0, collection.size() - 1);
  return collection;
}

void set_if_known(const Collection& collection, json::Value& record, std::string_view name, json::Value value) {
  const api::FieldDesc* field = model_field(collection.models, name);
  if (field == nullptr) return;
  // A string not among an enum field's values is dropped without notice; values that are not
  // strings skip the enum check.
  if (!field->enum_values.empty() && value.is_string() && !enum_has(field, value.as_string())) return;
  record.set(std::string(name), std::move(value));
}

DemoReply no_such_object(const Route& route, const std::string& key) {
  return detail_reply(404, "No " + singular(route.collection) + " with " + route.id_param + " " + key + ".");
}

}  // namespace vellox::demo
