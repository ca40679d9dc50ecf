#pragma once
// Small edits and messages about a collection's objects, shared by the handlers.
#include <string>
#include <string_view>

#include "demo/api_routes.h"
#include "demo/demo_exchange.h"
#include "demo/record_store.h"
#include "src/json/value.h"

namespace vellox::demo {

// "policies" -> "policy", "classes" -> "class", "backups" -> "backup".
std::string singular(const std::string& collection);

// Sets the field when the collection's objects have it (and, for a field with an enum,
// when the value is one of it).
void set_if_known(const Collection& collection, json::Value& record, std::string_view name, json::Value value);

// 404 "No policy with policy_id 7."
DemoReply no_such_object(const Route& route, const std::string& key);

}  // namespace vellox::demo
