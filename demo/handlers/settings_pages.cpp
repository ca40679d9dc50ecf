/*
 * Reads and updates settings pages and system status, which are kept as singleton records in the
 * store. A read fills in live values first, then projects the page through the route's response
 * model. An update merges the body through every model that reads the same page.
 */
#include "demo/handlers/operation_handlers.h"
#include "demo/time_text.h"

namespace vellox::demo {

DemoReply answer_page_read(ServerState& state, RequestContext& context) {
  json::Value& page = state.store.singleton(context.route.singleton);
  if (context.route.singleton == "system/info") {
    // These writes persist in the stored page, and each read refreshes them from the request's
    // time.
    page.set("uptime_seconds", json::Value(static_cast<long long>(context.now - state.start)));
    page.set("server_time", json::Value(iso_timestamp(context.now)));
  }
  if (context.route.singleton == "system/license") {
    long long protected_count = 0;
    if (Collection* accounts = state.store.collection("accounts")) {
      for (const json::Value& account : accounts->records) {
        const json::Value* count = account.find("protected_resource_count");
        // Accounts without an integer count add nothing, and a missing accounts collection gives
        // 0.
        if (count != nullptr && count->is_integer()) protected_count += std::stoll(count->integer_digits());
      }
    }
    page.set("protected_resources", json::Value(protected_count));
  }
  return json_reply(200, state.store.project(page, *context.route.operation->response_model, 1));
}

DemoReply answer_page_update(ServerState& state, RequestContext& context) {
  std::vector<const api::ModelDesc*> models;
  // Collecting every read model for the page lets a body field land when any read route shows it.
  for (const Route& route : state.routes.routes()) {
    if (route.kind == OperationKind::singleton_read && route.singleton == context.route.singleton &&
        route.operation->response_model != nullptr) {
      models.push_back(route.operation->response_model);
    }
  }
  const api::OperationDesc& operation = *context.route.operation;
  state.store.merge(state.store.singleton(context.route.singleton), context.body, models, operation.body_model);
  state.store.record_audit(context.user, "update", context.route.singleton, std::string(operation.http_method));
  return no_content();
}

}  // namespace vellox::demo
