/*
 * Creates one object in a collection from a request body. It first refuses a body whose name or
 * username is already taken, then lets the store build and complete the record. It adds the fields
 * that depend on the request, writes an audit entry, and answers with the projected record or an
 * empty reply.
 */
#include "demo/handlers/collection_records.h"
#include "demo/handlers/operation_handlers.h"
#include "demo/model_fields.h"
#include "demo/value_text.h"

namespace vellox::demo {

DemoReply answer_create(ServerState& state, RequestContext& context) {
  Collection* collection = state.store.collection(context.route.collection);
  if (collection == nullptr) return detail_reply(500, "The server has no collection for this operation.");
  const api::OperationDesc& operation = *context.route.operation;
  const std::string& action = context.route.action;

  // A name that must stay unique among the collection's objects.
  for (const char* unique : {"name", "username"}) {
    const json::Value* wanted = context.body.find(unique);
    // Only string values are checked, so an absent or non-string name skips the check. A body with
    // name "db1" fails when any stored record's name reads as "db1".
    if (wanted == nullptr || !wanted->is_string()) continue;
    for (const json::Value& record : collection->records) {
      if (text_of(record.find(unique)) == wanted->as_string()) {
        return detail_reply(400, "Invalid body.",
                            {{unique, "An object with this " + std::string(unique) + " already exists."}});
      }
    }
  }
  json::Value& record = state.store.create(*collection, context.body, operation.body_model);
  set_if_known(*collection, record, "started_by", json::Value(context.user));
  // This runs after create, so it overwrites the generated status: a new recovery starts queued at
  // 0 percent.
  if (model_field(collection->models, "status") != nullptr && context.route.collection == "recoveries") {
    record.set("status", json::Value("queued"));
    record.set("progress_percent", json::Value(0.0));
  }
  if (!action.empty()) set_if_known(*collection, record, "kind", json::Value(action));
  const std::string key = RecordStore::key_text(*record.find(collection->key_field));
  state.store.record_audit(context.user, context.route.collection == "recoveries" ? "recover" : "create",
                           singular(context.route.collection) + " " + key, text_of(record.find("name")));
  if (operation.response_model == nullptr) return no_content();
  // Integer-keyed collections project with the record's own number; others use next_id as create
  // left it.
  const long long number = collection->integer_keys ? std::stoll(key) : collection->next_id;
  return json_reply(operation.success_status, state.store.project(record, *operation.response_model, number));
}

}  // namespace vellox::demo
