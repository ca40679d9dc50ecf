/*
 * Carries out a POST action on one object the caller has already found, editing its record in
 * place according to the action name. Most actions set status or timestamp fields through
 * set_if_known, so a field the collection's model lacks is left alone. run also creates a queued
 * backup record, and test and dr build their own answer. Every action, known or not, is audited
 * under the object's singular name and key. Missing fields of the answer are then filled by the
 * generator, and the answer is projected onto the response model, or a 204 is returned when there
 * is none.
 */
#include "demo/handlers/collection_records.h"
#include "demo/handlers/operation_handlers.h"
#include "demo/model_fields.h"
#include "demo/time_text.h"
#include "demo/value_text.h"

namespace vellox::demo {

DemoReply answer_object_action(ServerState& state, RequestContext& context, Collection& collection,
                               json::Value& record) {
  const std::string& action = context.route.action;
  const api::OperationDesc& operation = *context.route.operation;
  // The key is kept as text so it can name the object in the audit and become the new backup's
  // policy_id.
  const std::string key = RecordStore::key_text(*record.find(collection.key_field));
  const std::string stamp = iso_timestamp(context.now);
  json::Value answer(json::Value::Object{});

  if (action == "enable" || action == "disable") {
    const bool on = action == "enable";
    const api::FieldDesc* status = model_field(collection.models, "status");
    // status changes only when enum_has accepts the wanted value for the model's status field; the
    // boolean enabled is also set when the model has it.
    if (enum_has(status, on ? "enabled" : "disabled")) record.set("status", json::Value(on ? "enabled" : "disabled"));
    set_if_known(collection, record, "enabled", json::Value(on));
  } else if (action == "acknowledge") {
    set_if_known(collection, record, "acknowledged", json::Value(true));
    set_if_known(collection, record, "acknowledged_by", json::Value(context.user));
    set_if_known(collection, record, "acknowledged_at", json::Value(stamp));
  } else if (action == "cancel") {
    set_if_known(collection, record, "status", json::Value("cancelled"));
    set_if_known(collection, record, "finished_at", json::Value(stamp));
  } else if (action == "stop") {
    set_if_known(collection, record, "status", json::Value("stopped"));
  } else if (action == "restart") {
    set_if_known(collection, record, "status", json::Value("starting"));
    // A restart also resets running_jobs to 0 alongside the status.
    set_if_known(collection, record, "running_jobs", json::Value(0));
  } else if (action == "unregister") {
    set_if_known(collection, record, "status", json::Value("disabled"));
  } else if (action == "discover") {
    set_if_known(collection, record, "last_discovery_at", json::Value(stamp));
  } else if (action == "mfa_reset") {
    set_if_known(collection, record, "mfa_enabled", json::Value(false));
  } else if (action == "thaw") {
    set_if_known(collection, record, "status", json::Value("thawing"));
    const json::Value* days = context.body.find("days_available");
    // days_available defaults to 7 when absent or not an integer; the deadline is now plus that
    // many 86400-second days, so 3 days adds 259200 seconds.
    const long long available = days != nullptr && days->is_integer() ? std::stoll(days->integer_digits()) : 7;
    set_if_known(collection, record, "available_until", json::Value(iso_timestamp(context.now + available * 86400)));
  } else if (action == "send") {
    set_if_known(collection, record, "last_sent_at", json::Value(stamp));
  } else if (action == "test") {
    set_if_known(collection, record, "tested_at", json::Value(stamp));
    // The test answer depends only on the record's status: read_only gives writable false and a
    // read-only message; reachability and latency are fixed values.
    const bool read_only = text_of(record.find("status")) == "read_only";
    answer = json::Value(
        json::Value::Object{{"reachable", json::Value(true)},
                            {"readable", json::Value(true)},
                            {"writable", json::Value(!read_only)},
                            {"latency_ms", json::Value(23.7)},
                            {"message", json::Value(read_only ? "Bucket reachable; the credentials allow reading only."
                                                              : "Bucket reachable; reading and writing work.")}});
  } else if (action == "run") {
    set_if_known(collection, record, "last_run_at", json::Value(stamp));
    // Without a backups collection, run only stamps last_run_at, and the answer comes wholly from
    // the generator.
    if (Collection* backups = state.store.collection("backups")) {
      // The answer's backup_id is read from the record that create returned.
      json::Value& backup = state.store.create(*backups, json::Value(json::Value::Object{}), nullptr);
      backup.set("policy_id", json::Value::integer(key));
      backup.set("policy_name", record.find("name") != nullptr ? *record.find("name") : json::Value(""));
      backup.set("status", json::Value("queued"));
      backup.set("trigger", json::Value("api"));
      backup.set("finished_at", json::Value(""));
      answer = json::Value(json::Value::Object{
          {"backup_id", *backup.find("id")},
          {"status", json::Value("queued")},
          {"queued_resource_count",
           record.find("resource_count") != nullptr ? *record.find("resource_count") : json::Value(0)}});
    }
  } else if (action == "dr") {
    // Nothing is stored for dr; its id is 5000 plus the current time's seconds modulo 1000, so a
    // time ending in 042 gives 5042.
    answer = json::Value(json::Value::Object{
        {"id", json::Value(5000 + static_cast<long long>(context.now % 1000))},
        {"status", json::Value("queued")},
        {"target_region",
         context.body.find("target_region") != nullptr ? *context.body.find("target_region") : json::Value("")},
        {"snapshot_count", record.find("snapshot_count") != nullptr ? *record.find("snapshot_count") : json::Value(0)},
        {"started_at", json::Value(stamp)}});
  }
  // The audit subject is the singular collection name and the key, as in "policy 12"; run is
  // audited as a run, every other action as an update.
  state.store.record_audit(context.user, action == "run" ? "run" : "update", singular(collection.name) + " " + key,
                           action);
  if (operation.response_model == nullptr) return no_content();
  // Fields of the response model that the action left out of the answer are filled by the
  // generator, and then the whole answer is projected onto that model.
  state.generator.fill_missing(answer, *operation.response_model, 1);
  return json_reply(operation.success_status, state.store.project(answer, *operation.response_model, 1));
}

}  // namespace vellox::demo
