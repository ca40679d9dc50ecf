/*
 * Answers requests aimed at one object of a collection. answer_object finds the record by the
 * path's key and dispatches on the route's kind to reading, updating, deleting, a generated
 * sub-list or an object action. Before deleting, it asks deletion_refusal whether the record is
 * still in use, and leaves the collection untouched when it is. Reads and updates go through the
 * record store's project and merge, and each accepted update and delete is recorded in the audit
 * trail.
 */
#include "demo/handlers/collection_records.h"
#include "demo/handlers/operation_handlers.h"
#include "demo/model_fields.h"
#include "demo/value_text.h"

namespace vellox::demo {
namespace {

// Why a real server would turn the deletion down (other objects or running work need the
// object); empty when it may go.
std::string deletion_refusal(const Collection& collection, const json::Value& record, const std::string& user) {
  const std::string status = text_of(record.find("status"));
  const json::Value* policy_ids = record.find("policy_ids");
  // An empty or missing policy_ids list lets the schedule go.
  if (collection.name == "schedules" && policy_ids != nullptr && policy_ids->is_array() &&
      !policy_ids->as_array().empty()) {
    return "The schedule is used by policies; assign them another schedule first.";
  }
  if (collection.name == "users" && text_of(record.find("username")) == user) {
    return "You cannot delete the user you are signed in as.";
  }
  if (collection.name == "workers" && status == "busy") {
    return "The worker is running jobs; disable it and wait until they finish.";
  }
  if (collection.name == "agents" && status == "online") return "The agent is online; unregister it first.";
  if (collection.name == "alerts" && text_of(record.find("acknowledged")) != "true") {
    return "Acknowledge the alert before deleting it.";
  }
  if (collection.name == "recoveries" && (status == "queued" || status == "running")) {
    return "The recovery is still running; cancel it first.";
  }
  return {};
}

DemoReply remove(ServerState& state, RequestContext& context, Collection& collection, const std::string& key) {
  // The index is valid because answer_object has already found a record under this key before
  // calling here.
  const long index = state.store.find_index(collection, key);
  const std::string refusal =
      deletion_refusal(collection, collection.records[static_cast<std::size_t>(index)], context.user);
  if (!refusal.empty()) return detail_reply(400, refusal);
  // The audit entry is written only after the erase, so a refused deletion leaves no trace.
  collection.records.erase(collection.records.begin() + index);
  state.store.record_audit(context.user, "delete", singular(collection.name) + " " + key, "");
  return no_content();
}

// Objects that belong to one object (a backup's snapshots, a session's files), generated
// from the object's key so that repeated reads agree.
DemoReply sub_list(ServerState& state, RequestContext& context) {
  const api::FieldDesc* results = model_field(context.route.operation->response_model, "results");
  if (results == nullptr || results->model == nullptr) {
    return detail_reply(500, "The server has no data for this list.");
  }
  const std::string key = context.path_values[context.route.id_param];
  long long base = 0;
  // This is a string hash of the key. For "ab" it gives 97*31+98 = 3105, and item i is generated
  // from 3105*10+i, so the same key yields the same items on every read.
  for (char c : key) base = base * 31 + static_cast<unsigned char>(c);
  static const std::vector<std::pair<std::string, std::string>> kFiles{
      {"etc", "directory"}, {"home", "directory"}, {"var", "directory"}, {"backup-manifest.json", "file"}};
  json::Value::Array items;
  // The files action lists the four fixed entries, each laid over a generated item; any other
  // sub-list has three generated items.
  const std::size_t count = context.route.action == "files" ? kFiles.size() : 3;
  for (std::size_t i = 0; i < count; ++i) {
    json::Value item = state.generator.model_value(*results->model, base * 10 + static_cast<long long>(i));
    if (context.route.action == "files") {
      item.set("name", json::Value(kFiles[i].first));
      item.set("kind", json::Value(kFiles[i].second));
    }
    // Snapshot items whose model has a status field are set to available, whatever the generator
    // chose.
    if (item.find("status") != nullptr && context.route.action == "snapshots") {
      item.set("status", json::Value("available"));
    }
    items.push_back(std::move(item));
  }
  // count is the page's own size, and next and previous are empty strings, so the list comes as a
  // single page.
  return json_reply(200, json::Value(json::Value::Object{{"count", json::Value(static_cast<long long>(count))},
                                                         {"next", json::Value("")},
                                                         {"previous", json::Value("")},
                                                         {"results", json::Value(std::move(items))}}));
}

}  // namespace

DemoReply answer_object(ServerState& state, RequestContext& context) {
  Collection* collection = state.store.collection(context.route.collection);
  const std::string key = context.path_values[context.route.id_param];
  // A route without a known collection gets the same answer as a missing key.
  json::Value* record = collection != nullptr ? state.store.find(*collection, key) : nullptr;
  if (record == nullptr) return no_such_object(context.route, key);
  const api::OperationDesc& operation = *context.route.operation;
  switch (context.route.kind) {
    case OperationKind::read: {
      const json::Value* id = record->find(collection->key_field);
      // An integer key is the number from which the projection generates missing fields; other
      // keys use 1.
      const long long number = id != nullptr && id->is_integer() ? std::stoll(id->integer_digits()) : 1;
      return json_reply(200, state.store.project(*record, *operation.response_model, number));
    }
    case OperationKind::update:
      state.store.merge(*record, context.body, collection->models, operation.body_model);
      // The audit detail is the request's HTTP method.
      state.store.record_audit(context.user, "update", singular(context.route.collection) + " " + key,
                               std::string(operation.http_method));
      return no_content();
    case OperationKind::remove:
      return remove(state, context, *collection, key);
    case OperationKind::sub_list:
      return sub_list(state, context);
    default:
      return answer_object_action(state, context, *collection, *record);
  }
}

}  // namespace vellox::demo
