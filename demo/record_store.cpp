/*
 * Holds the demo's data in memory: collections of JSON records derived from the route table's list
 * services, singleton pages, and an audit trail, all loaded from a seed document at construction.
 * Records are completed with generated values for the fields their models declare, and project
 * generates any field still missing. Handlers locate records with find or find_index, add them
 * with create or insert, and change them with merge. Create and insert both advance the
 * collection's next_id counter.
 */
#include "demo/record_store.h"

#include <algorithm>

#include "demo/model_fields.h"
#include "demo/time_text.h"

namespace vellox::demo {
namespace {

// Searches a service's operations by id in order, and gives nullptr when none matches.
const api::OperationDesc* operation_named(const api::ServiceDesc& service, const std::string& id) {
  for (const api::OperationDesc& operation : service.operations) {
    if (operation.operation_id == id) return &operation;
  }
  return nullptr;
}

// A nested object's field of that name, one level down.
const json::Value* nested_lookup(const json::Value& record, std::string_view name) {
  // Only object members one level down are searched, in member order, and the first hit wins.
  if (!record.is_object()) return nullptr;
  for (const auto& [key, member] : record.as_object()) {
    if (!member.is_object()) continue;
    if (const json::Value* found = member.find(name)) return found;
  }
  return nullptr;
}

}  // namespace

void resolve_times(json::Value& value, std::time_t now) {
  if (value.is_string()) {
    // Strings that resolve_relative_time does not accept stay as they are.
    if (auto resolved = resolve_relative_time(value.as_string(), now)) value = json::Value(*resolved);
  } else if (value.is_array()) {
    for (json::Value& item : value.as_array()) resolve_times(item, now);
  } else if (value.is_object()) {
    for (auto& member : value.as_object()) resolve_times(member.second, now);
  }
}

std::string RecordStore::key_text(const json::Value& key) {
  if (key.is_integer()) return key.integer_digits();
  if (key.is_string()) return key.as_string();
  // Keys of any other type give an empty text.
  return {};
}

RecordStore::RecordStore(const RouteTable& routes, const json::Value& seed, const ValueGenerator& generator)
    : generator_(&generator) {
  // One collection per service that lists objects: its models come from the list and
  // read answers, its key from the path parameter that names one object.
  for (const Route& route : routes.routes()) {
    // Only list routes build collections, and the token service never becomes one.
    if (route.kind != OperationKind::list || route.collection == "token") continue;
    const api::FieldDesc* results = model_field(route.operation->response_model, "results");
    if (results == nullptr || results->model == nullptr) continue;
    Collection& collection = collections_[route.collection];
    collection.name = route.collection;
    // The list is cleared so that when several list routes name one collection, the last route's
    // models stand alone instead of piling up.
    collection.models.clear();
    // The read answer's model goes first, so model_field finds its fields before those of the list
    // items.
    if (const api::OperationDesc* read = operation_named(*route.service, route.collection + "_read")) {
      if (read->response_model != nullptr) collection.models.push_back(read->response_model);
    }
    collection.models.push_back(results->model);
  }
  for (const Route& route : routes.routes()) {
    auto found = collections_.find(route.collection);
    // In this second pass, every route that names one object of a collection sets its key field,
    // and the last such route wins.
    if (found == collections_.end() || route.id_param.empty() || route.kind == OperationKind::sub_list) continue;
    Collection& collection = found->second;
    const api::FieldDesc* key = model_field(collection.models, route.id_param);
    std::string key_name = route.id_param;
    // When the parameter is not a field, "policy_name" maps to name and anything else maps to id.
    // The length check requires something before "_name".
    if (key == nullptr && key_name.size() > 5 && key_name.ends_with("_name"))
      key_name = "name";
    else if (key == nullptr)
      key_name = "id";
    collection.key_field = key_name;
    const api::FieldDesc* key_desc = model_field(collection.models, key_name);
    collection.integer_keys = key_desc != nullptr && key_desc->value_type == api::ValueType::integer;
  }
  for (auto& [name, collection] : collections_) {
    // Collections whose objects no route names are keyed by id.
    if (collection.key_field.empty()) collection.key_field = "id";
  }

  const std::time_t now = generator.now();
  if (const json::Value* seeded = seed.find("collections"); seeded != nullptr && seeded->is_object()) {
    for (const auto& [name, records] : seeded->as_object()) {
      Collection* target = collection(name);
      if (target == nullptr || !records.is_array()) continue;
      for (json::Value record : records.as_array()) {
        resolve_times(record, now);
        const json::Value* key = record.find(target->key_field);
        // Records without an integer key are numbered by position. Integer keys raise next_id past
        // themselves, so seeded keys 3 and 7 leave next_id at 8.
        long long number = static_cast<long long>(target->records.size()) + 1;
        if (key != nullptr && key->is_integer()) {
          number = std::stoll(key->integer_digits());
          target->next_id = std::max(target->next_id, number + 1);
        }
        // Seeded records get ordinary generated values, not creation values.
        complete(record, target->models, number, false);
        target->records.push_back(std::move(record));
      }
    }
  }
  if (const json::Value* pages = seed.find("singletons"); pages != nullptr && pages->is_object()) {
    for (const auto& [name, page] : pages->as_object()) {
      json::Value value = page;
      resolve_times(value, now);
      singletons_[name] = std::move(value);
    }
  }
  if (const json::Value* trail = seed.find("audit"); trail != nullptr && trail->is_array()) {
    for (const json::Value& row : trail->as_array()) {
      // Rows that are not arrays of exactly five cells are dropped, and non-string cells become
      // empty text.
      if (!row.is_array() || row.as_array().size() != 5) continue;
      std::vector<std::string> cells;
      for (json::Value cell : row.as_array()) {
        resolve_times(cell, now);
        cells.push_back(cell.is_string() ? cell.as_string() : std::string());
      }
      audit_.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
  }
}

Collection* RecordStore::collection(const std::string& name) {
  auto found = collections_.find(name);
  return found == collections_.end() ? nullptr : &found->second;
}

// Scans the records in order, comparing each key as text, so the integer key 12 matches "12".
// Gives -1 when no record matches.
long RecordStore::find_index(const Collection& collection, const std::string& key) const {
  for (std::size_t i = 0; i < collection.records.size(); ++i) {
    const json::Value* value = collection.records[i].find(collection.key_field);
    if (value != nullptr && key_text(*value) == key) return static_cast<long>(i);
  }
  return -1;
}

json::Value* RecordStore::find(Collection& collection, const std::string& key) {
  const long index = find_index(collection, key);
  return index < 0 ? nullptr : &collection.records[static_cast<std::size_t>(index)];
}

json::Value& RecordStore::create(Collection& collection, const json::Value& body, const api::ModelDesc* body_model) {
  // The counter advances even when the key is a hex id, so every created record gets its own
  // number.
  const long long number = collection.next_id++;
  json::Value record(json::Value::Object{});
  if (collection.integer_keys) {
    record.set(collection.key_field, json::Value(number));
  } else {
    record.set(collection.key_field, json::Value(ValueGenerator::hex_id("", number, collection.name)));
  }
  merge(record, body, collection.models, body_model);
  // Time fields that the models know are stamped with the wall clock after the merge, so a body
  // value for them does not survive.
  const std::string stamp = iso_timestamp(std::time(nullptr));
  for (const char* moment : {"created_at", "registered_at", "date_joined", "started_at", "changed_at"}) {
    if (model_field(collection.models, moment) != nullptr) record.set(moment, json::Value(stamp));
  }
  complete(record, collection.models, number, true);
  collection.records.push_back(std::move(record));
  // The reference points into the records vector and stays valid only until that vector grows
  // again.
  return collection.records.back();
}

void RecordStore::complete(json::Value& record, const std::vector<const api::ModelDesc*>& models, long long number,
                           bool creation) const {
  for (const api::ModelDesc* model : models) {
    for (const api::FieldDesc& field : model->fields) {
      json::Value* present = record.find(field.name);
      // A field found inside a nested object already counts as present, so project can read it
      // there. A name shared by several models is filled only once.
      if (present == nullptr && nested_lookup(record, field.name) == nullptr) {
        record.set(std::string(field.name),
                   creation ? generator_->creation_value(field, number) : generator_->field_value(field, number));
      } else if (present != nullptr && field.value_type == api::ValueType::model && field.list_depth == 0) {
        // A present single nested object gets its own missing fields filled; lists and other
        // values are left as they are.
        generator_->fill_missing(*present, *field.model, number, creation);
      }
    }
  }
}

json::Value& RecordStore::insert(Collection& collection, const std::string& key) {
  // The caller's key is kept, but a number is still taken from next_id for the generated values.
  const long long number = collection.next_id++;
  json::Value record(json::Value::Object{});
  if (collection.integer_keys) {
    record.set(collection.key_field, json::Value::integer(key));
  } else {
    record.set(collection.key_field, json::Value(key));
  }
  complete(record, collection.models, number, false);
  collection.records.push_back(std::move(record));
  return collection.records.back();
}

void RecordStore::merge(json::Value& record, const json::Value& body, const std::vector<const api::ModelDesc*>& models,
                        const api::ModelDesc* body_model) const {
  if (!body.is_object()) return;
  for (const auto& [key, value] : body.as_object()) {
    const api::FieldDesc* body_field = model_field(body_model, key);
    // Password fields of the body are never stored.
    if (body_field != nullptr && body_field->format == "password") continue;
    const api::FieldDesc* field = model_field(models, key);
    if (field != nullptr) {
      json::Value* current = record.find(key);
      // A known single-model field with an object value is merged into, and the object is created
      // if needed. Any other known field is replaced whole.
      if (field->value_type == api::ValueType::model && field->list_depth == 0 && value.is_object()) {
        if (current == nullptr || !current->is_object()) {
          record.set(key, json::Value(json::Value::Object{}));
          current = record.find(key);
        }
        merge(*current, value, {field->model}, body_field != nullptr ? body_field->model : nullptr);
      } else {
        record.set(key, value);
      }
      continue;
    }
    // Unknown keys with object values are never stored as they are; only their flattened or deeper
    // parts can land.
    if (value.is_object()) {
      // {"retention": {"daily": 7}} onto "retention_daily"; deeper objects by their own name.
      for (const auto& [inner_key, inner_value] : value.as_object()) {
        const std::string joined = key + "_" + inner_key;
        const api::FieldDesc* inner_body =
            body_field != nullptr && body_field->model != nullptr ? model_field(body_field->model, inner_key) : nullptr;
        if (inner_body != nullptr && inner_body->format == "password") continue;
        if (model_field(models, joined) != nullptr) {
          record.set(joined, inner_value);
        } else if (inner_value.is_object()) {
          // A deeper object is merged again under its own key, so {"a": {"b": {"c": 1}}} tries
          // a_b, then b itself, then b_c.
          merge(record, json::Value(json::Value::Object{{inner_key, inner_value}}), models,
                body_field != nullptr ? body_field->model : nullptr);
        }
      }
      continue;
    }
    // "enabled" of a body onto the "status" of an object that shows it that way.
    if (key == "enabled" && value.is_bool()) {
      const api::FieldDesc* status = model_field(models, "status");
      // true picks "enabled" when allowed, else the first enum value; false sets "disabled" only
      // when allowed. Other unknown keys are dropped.
      if (status != nullptr && !status->enum_values.empty()) {
        if (value.as_bool()) {
          record.set("status", json::Value(enum_has(status, "enabled") ? std::string_view("enabled")
                                                                       : status->enum_values.front()));
        } else if (enum_has(status, "disabled")) {
          record.set("status", json::Value("disabled"));
        }
      }
    }
  }
}

// Output follows the model's field order. Values found neither at top level nor one level down are
// generated for this answer only and are not stored.
json::Value RecordStore::project(const json::Value& record, const api::ModelDesc& model, long long number) const {
  json::Value out(json::Value::Object{});
  for (const api::FieldDesc& field : model.fields) {
    const json::Value* value = record.find(field.name);
    if (value == nullptr) value = nested_lookup(record, field.name);
    if (value == nullptr) {
      out.set(std::string(field.name), generator_->field_value(field, number));
      continue;
    }
    if (field.value_type == api::ValueType::model && field.list_depth == 0 && value->is_object()) {
      out.set(std::string(field.name), project(*value, *field.model, number));
    } else if (field.value_type == api::ValueType::model && field.list_depth == 1 && value->is_array()) {
      // A list of models is projected item by item; deeper lists and other values are copied as
      // they are.
      json::Value::Array items;
      for (const json::Value& item : value->as_array()) items.push_back(project(item, *field.model, number));
      out.set(std::string(field.name), json::Value(std::move(items)));
    } else {
      out.set(std::string(field.name), *value);
    }
  }
  return out;
}

json::Value& RecordStore::singleton(const std::string& name) {
  // An unknown or non-object page is replaced by an empty object and kept, so later reads and
  // merges share it.
  json::Value& page = singletons_[name];
  if (!page.is_object()) page = json::Value(json::Value::Object{});
  return page;
}

void RecordStore::record_audit(const std::string& user, const std::string& action, const std::string& object,
                               const std::string& detail) {
  // Entries take the wall-clock time and the same five-cell order as seeded audit rows.
  audit_.push_back({iso_timestamp(std::time(nullptr)), user, action, object, detail});
}

}  // namespace vellox::demo
