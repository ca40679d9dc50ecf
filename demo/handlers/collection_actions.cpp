/*
 * Answers POSTs to actions of a whole collection or settings page by editing the record store in
 * place. Each known action name changes its own collection (alerts, freezer, resource_control) or
 * stamps a page's last_run_at. Any other name changes nothing but is still audited. The reply is
 * the generator's value for the response model, not the changed records, or 204 when the operation
 * has no response model.
 */
#include <algorithm>

#include "demo/handlers/operation_handlers.h"
#include "demo/time_text.h"
#include "demo/value_text.h"

namespace vellox::demo {

DemoReply answer_collection_action(ServerState& state, RequestContext& context) {
  const std::string& action = context.route.action;
  const std::string stamp = iso_timestamp(context.now);
  const json::Value& body = context.body;
  // Acknowledges alerts. A non-empty severity array limits this to alerts whose severity equals
  // one of its entries; a missing or empty array takes every alert.
  if (action == "acknowledge_all") {
    if (Collection* alerts = state.store.collection("alerts")) {
      const json::Value* severities = body.find("severity");
      for (json::Value& alert : alerts->records) {
        if (severities != nullptr && severities->is_array() && !severities->as_array().empty() &&
            std::find(severities->as_array().begin(), severities->as_array().end(), *alert.find("severity")) ==
                severities->as_array().end()) {
          continue;
        }
        // Alerts already acknowledged keep their original acknowledger and time.
        if (text_of(alert.find("acknowledged")) == "true") continue;
        alert.set("acknowledged", json::Value(true));
        alert.set("acknowledged_by", json::Value(context.user));
        alert.set("acknowledged_at", json::Value(stamp));
      }
    }
  } else if (action == "freeze") {
    // Each listed snapshot id gets a freezer record, created when absent, so repeating an id
    // updates the same record.
    if (Collection* freezer = state.store.collection("freezer")) {
      for (const json::Value& id : body.find("snapshot_ids")->as_array()) {
        json::Value* record = state.store.find(*freezer, id.as_string());
        if (record == nullptr) record = &state.store.insert(*freezer, id.as_string());
        record->set("status", json::Value("freezing"));
        record->set("frozen_at", json::Value(stamp));
        record->set("keep_until", *body.find("keep_until"));
        if (const json::Value* storage = body.find("storage_class")) record->set("storage_class", *storage);
        if (const json::Value* reason = body.find("reason")) record->set("reason", *reason);
      }
    }
  } else if (action == "bulk") {
    if (Collection* resources = state.store.collection("resource_control")) {
      for (const json::Value& id : body.find("resource_ids")->as_array()) {
        json::Value* record = state.store.find(*resources, id.as_string());
        if (record == nullptr) record = &state.store.insert(*resources, id.as_string());
        // Only fields present in the body are copied, so a bulk request can change paused without
        // touching excluded.
        for (const char* name : {"paused", "excluded", "reason", "until"}) {
          if (const json::Value* value = body.find(name)) record->set(name, *value);
        }
        record->set("changed_by", json::Value(context.user));
        record->set("changed_at", json::Value(stamp));
      }
    }
  } else if (action == "run" && !context.route.singleton.empty()) {
    state.store.singleton(context.route.singleton).set("last_run_at", json::Value(stamp));
  }
  // The audit names the page when there is one, else the collection; only "run" is recorded as a
  // run, every other action as an update.
  state.store.record_audit(context.user, action == "run" ? "run" : "update",
                           context.route.singleton.empty() ? context.route.collection : context.route.singleton,
                           action);
  if (context.route.operation->response_model == nullptr) return no_content();
  return json_reply(context.route.operation->success_status,
                    state.generator.model_value(*context.route.operation->response_model, 1));
}

}  // namespace vellox::demo
