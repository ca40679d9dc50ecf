#include "demo_api.h"

#include <algorithm>
#include <cctype>

#include "generated/runtime/catalogue.h"
#include "json/json.h"
#include "report_tables.h"
#include "time_text.h"
#include "zip_archive.h"

namespace vellox::demo {
namespace {

constexpr std::string_view kApiPrefix = "/api";
constexpr std::string_view kJson = "application/json";
constexpr std::string_view kCsv = "text/csv";
constexpr std::string_view kZip = "application/zip";

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

DemoReply detail_reply(int status, const std::string& detail, const std::vector<FieldError>& errors = {}) {
  return json_reply(status, error_body(detail, errors));
}

DemoReply no_content() {
  DemoReply reply;
  reply.status = 204;
  return reply;
}

std::string text_of(const json::Value* value) {
  if (value == nullptr) return {};
  if (value->is_string()) return value->as_string();
  if (value->is_integer()) return value->integer_digits();
  if (value->is_bool()) return value->as_bool() ? "true" : "false";
  if (value->is_double()) return std::to_string(value->as_double());
  return {};
}

std::string singular(const std::string& collection) {
  if (collection.ends_with("ies")) return collection.substr(0, collection.size() - 3) + "y";
  if (collection.ends_with("sses")) return collection.substr(0, collection.size() - 2);
  if (collection.ends_with("s")) return collection.substr(0, collection.size() - 1);
  return collection;
}

const api::FieldDesc* model_field(const api::ModelDesc* model, std::string_view name) {
  if (model == nullptr) return nullptr;
  for (const api::FieldDesc& field : model->fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

const api::FieldDesc* collection_field(const Collection& collection, std::string_view name) {
  for (const api::ModelDesc* model : collection.models) {
    if (const api::FieldDesc* field = model_field(model, name)) return field;
  }
  return nullptr;
}

bool enum_has(const api::FieldDesc* field, std::string_view value) {
  return field != nullptr && std::find(field->enum_values.begin(), field->enum_values.end(), value) !=
                                 field->enum_values.end();
}

// Sets the field when the collection's objects have it (and, for a field with an enum,
// when the value is one of it).
void set_if_known(const Collection& collection, json::Value& record, std::string_view name, json::Value value) {
  const api::FieldDesc* field = collection_field(collection, name);
  if (field == nullptr) return;
  if (!field->enum_values.empty() && value.is_string() && !enum_has(field, value.as_string())) return;
  record.set(std::string(name), std::move(value));
}

std::string canonical_boolean(const std::string& text) {
  const std::string word = lower(text);
  return (word == "true" || word == "1" || word == "yes") ? "true" : "false";
}

// A query value matches a field holding that value, or a list holding it.
bool matches_filter(const json::Value* value, const std::string& wanted, const api::ParamDesc& param) {
  if (value == nullptr) return true;
  const std::string expected = param.value_type == api::ValueType::boolean ? canonical_boolean(wanted) : wanted;
  if (value->is_array()) {
    for (const json::Value& item : value->as_array()) {
      if (text_of(&item) == expected) return true;
    }
    return false;
  }
  return text_of(value) == expected;
}

bool less_by(const json::Value* a, const json::Value* b) {
  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
  if (a->is_number() && b->is_number()) return a->as_double() < b->as_double();
  return text_of(a) < text_of(b);
}

std::optional<std::string> single(const QueryValues& query, const std::string& name) {
  const auto found = query.find(name);
  if (found == query.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

}  // namespace

DemoReply json_reply(int status, const json::Value& body) {
  DemoReply reply;
  reply.status = status;
  reply.content_type = std::string(kJson);
  reply.body = json::dump_pretty(body);
  return reply;
}

struct DemoApi::Context {
  const DemoRequest& request;
  const Route& route;
  std::map<std::string, std::string> path_values;
  std::string media_type;  // the answer's media type chosen from the Accept header
  std::string user;        // the token's user; empty for the token service
  json::Value body;        // the parsed request body, or null
  std::time_t now;
};

DemoApi::DemoApi(DemoSettings settings, const json::Value& seed, std::time_t start)
    : settings_(std::move(settings)),
      generator_(start),
      routes_(api::api()),
      store_(routes_, seed, generator_),
      start_(start) {}

DemoReply DemoApi::handle(const DemoRequest& request) {
  std::lock_guard lock(mutex_);
  const std::string_view path = request.path;
  if (path.substr(0, kApiPrefix.size()) != kApiPrefix) return detail_reply(404, "Not found.");
  RouteMatch match = routes_.match(request.method, path.substr(kApiPrefix.size()));
  if (match.route == nullptr) {
    if (match.path_known) return detail_reply(405, "Method \"" + request.method + "\" not allowed.");
    return detail_reply(404, "Not found.");
  }
  const Route& route = *match.route;
  const api::OperationDesc& operation = *route.operation;

  // The Accept header must name the API version this server speaks, and a media type
  // the operation can answer with.
  const auto accept = request.headers.find("accept");
  if (accept == request.headers.end()) {
    return detail_reply(406, "The Accept header is missing; send \"application/json; version=" +
                                 std::string(api::API_VERSION) + "\".");
  }
  std::string media_type;
  std::string version_fault;
  std::string_view remaining = accept->second;
  while (media_type.empty() && !remaining.empty()) {
    const std::size_t comma = remaining.find(',');
    const std::string_view entry = remaining.substr(0, comma);
    remaining = comma == std::string_view::npos ? std::string_view() : remaining.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    const std::string type = lower(trim(entry.substr(0, semicolon)));
    std::string version;
    std::string_view parameters = semicolon == std::string_view::npos ? std::string_view() : entry.substr(semicolon + 1);
    while (!parameters.empty()) {
      const std::size_t next = parameters.find(';');
      const std::string parameter = trim(parameters.substr(0, next));
      parameters = next == std::string_view::npos ? std::string_view() : parameters.substr(next + 1);
      if (lower(parameter.substr(0, 8)) == "version=") version = trim(parameter.substr(8));
    }
    if (version != api::API_VERSION) {
      version_fault = version.empty() ? "The Accept header names no API version"
                                      : "API version \"" + version + "\" is not supported";
      continue;
    }
    std::vector<std::string> offered;
    if (route.kind == OperationKind::support_archive) {
      offered = {std::string(kZip), std::string(kJson), "application/octet-stream"};
    } else {
      for (std::string_view produced : operation.produces) offered.emplace_back(produced);
      if (std::find(offered.begin(), offered.end(), kJson) == offered.end()) offered.emplace_back(kJson);
    }
    if (type == "*/*") {
      media_type = offered.front();
    } else if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
      media_type = type;
    } else {
      version_fault = "Media type \"" + type + "\" is not offered by this operation";
    }
  }
  if (media_type.empty()) {
    return detail_reply(406, version_fault + "; this server speaks API version " + std::string(api::API_VERSION) +
                                 ", e.g. \"application/json; version=" + std::string(api::API_VERSION) + "\".");
  }

  Context context{request, route, std::move(match.path_values), media_type, {}, json::Value(), std::time(nullptr)};

  if (route.kind != OperationKind::token) {
    const auto authorization = request.headers.find("authorization");
    std::string token;
    if (authorization != request.headers.end() && lower(authorization->second.substr(0, 7)) == "bearer ") {
      token = trim(authorization->second.substr(7));
    }
    DemoReply refused;
    if (token.empty()) {
      refused = detail_reply(401, "Authentication credentials were not given: send \"Authorization: Bearer "
                                  "<access token>\" with a token from token_create.");
    } else if (auto user = tokens_.access_user(token, context.now)) {
      context.user = *user;
    } else {
      refused = detail_reply(401, "The access token is invalid or has expired.");
    }
    if (context.user.empty()) {
      refused.headers.emplace_back("WWW-Authenticate", "Bearer realm=\"api\"");
      return refused;
    }
  }

  for (const api::ParamDesc& param : operation.params) {
    if (param.location != api::ParamLocation::path) continue;
    if (!check_path_value(context.path_values[std::string(param.name)], param).empty()) {
      return detail_reply(404, "Not found.");
    }
  }
  if (auto errors = check_query(request.query, operation); !errors.empty()) {
    return detail_reply(400, "Invalid query parameters.", errors);
  }
  if (operation.body_model != nullptr) {
    if (trim(request.body).empty()) {
      if (operation.body_required) {
        return detail_reply(400, "A JSON body is required.", {{"body", "This field is required."}});
      }
      context.body = json::Value(json::Value::Object{});
    } else {
      try {
        context.body = json::parse(request.body);
      } catch (const std::exception& error) {
        return detail_reply(400, std::string("The body is not valid JSON: ") + error.what(),
                            {{"body", "Not valid JSON."}});
      }
      if (auto errors = check_body(context.body, *operation.body_model); !errors.empty()) {
        return detail_reply(400, "Invalid body.", errors);
      }
    }
  }
  return dispatch(context);
}

DemoReply DemoApi::dispatch(Context& context) {
  switch (context.route.kind) {
    case OperationKind::token: return token(context);
    case OperationKind::support_archive: return support_archive(context);
    case OperationKind::report: return report(context);
    case OperationKind::list: return list(context);
    case OperationKind::create: return create(context);
    case OperationKind::read:
    case OperationKind::update:
    case OperationKind::remove:
    case OperationKind::sub_list:
    case OperationKind::item_action: return item(context);
    case OperationKind::singleton_read: return singleton_read(context);
    case OperationKind::singleton_update: return singleton_update(context);
    case OperationKind::collection_action: return collection_action(context);
  }
  return detail_reply(500, "Unhandled operation.");
}

DemoReply DemoApi::token(Context& context) {
  const std::string id(context.route.operation->operation_id);
  const json::Value& body = context.body;
  if (id == "token_create") {
    const std::string user = text_of(body.find("username"));
    if (user != settings_.user || text_of(body.find("password")) != settings_.password) {
      return detail_reply(401, "No active account matches the given user name and password.");
    }
    const IssuedToken access = tokens_.issue_access(user, context.now);
    const IssuedToken refresh = tokens_.issue_refresh(user, context.now);
    store_.record_audit(user, "login", "user " + user, "token issued");
    return json_reply(200, json::Value(json::Value::Object{
                               {"access_token", json::Value(access.token)},
                               {"refresh_token", json::Value(refresh.token)},
                               {"token_type", json::Value("Bearer")},
                               {"access_expires_at", json::Value(iso_timestamp(access.expires_at))},
                               {"refresh_expires_at", json::Value(iso_timestamp(refresh.expires_at))}}));
  }
  if (id == "token_refresh") {
    const auto user = tokens_.refresh_user(text_of(body.find("refresh_token")), context.now);
    if (!user) return detail_reply(401, "The refresh token is invalid or has expired.");
    const IssuedToken access = tokens_.issue_access(*user, context.now);
    return json_reply(200, json::Value(json::Value::Object{
                               {"access_token", json::Value(access.token)},
                               {"access_expires_at", json::Value(iso_timestamp(access.expires_at))}}));
  }
  const std::string token = text_of(body.find("token"));
  if (tokens_.access_user(token, context.now) || tokens_.refresh_user(token, context.now)) return no_content();
  return detail_reply(401, "The token is invalid or has expired.");
}

DemoReply DemoApi::list(Context& context) {
  Collection* collection = store_.collection(context.route.collection);
  const api::ModelDesc* envelope = context.route.operation->response_model;
  const api::FieldDesc* results = model_field(envelope, "results");
  if (collection == nullptr || results == nullptr || results->model == nullptr) {
    return detail_reply(500, "The server has no data for this list.");
  }
  const QueryValues& query = context.request.query;
  std::vector<const json::Value*> selected;
  for (const json::Value& record : collection->records) {
    bool keep = true;
    for (const api::ParamDesc& param : context.route.operation->params) {
      const std::string name(param.name);
      const auto given = query.find(name);
      if (given == query.end() || name == "page" || name == "page_size" || name == "ordering") continue;
      if (name == "search") {
        const std::string needle = lower(given->second.front());
        bool found = false;
        for (const char* field : {"name", "username", "email", "bucket", "hostname"}) {
          found = found || lower(text_of(record.find(field))).find(needle) != std::string::npos;
        }
        keep = keep && found;
        continue;
      }
      for (const std::string& wanted : given->second) keep = keep && matches_filter(record.find(name), wanted, param);
    }
    if (keep) selected.push_back(&record);
  }
  if (auto ordering = single(query, "ordering"); ordering && !ordering->empty()) {
    const bool descending = ordering->front() == '-';
    const std::string field = descending ? ordering->substr(1) : *ordering;
    std::stable_sort(selected.begin(), selected.end(), [&](const json::Value* a, const json::Value* b) {
      return descending ? less_by(b->find(field), a->find(field)) : less_by(a->find(field), b->find(field));
    });
  }
  const long long page_size = std::clamp(std::stoll(single(query, "page_size").value_or("50")), 1LL, 500LL);
  const long long page = std::stoll(single(query, "page").value_or("1"));
  const long long count = static_cast<long long>(selected.size());
  if (page < 1 || (page > 1 && (page - 1) * page_size >= count)) return detail_reply(404, "Invalid page.");

  const auto host = context.request.headers.find("host");
  const std::string base = "https://" + (host == context.request.headers.end() ? std::string("127.0.0.1")
                                                                               : host->second) +
                           context.request.path + "?page_size=" + std::to_string(page_size) + "&page=";
  json::Value::Array items;
  for (long long i = (page - 1) * page_size; i < std::min(count, page * page_size); ++i) {
    const json::Value* key = selected[static_cast<std::size_t>(i)]->find(collection->key_field);
    const long long number = key != nullptr && key->is_integer() ? std::stoll(key->integer_digits()) : i + 1;
    items.push_back(store_.project(*selected[static_cast<std::size_t>(i)], *results->model, number));
  }
  json::Value answer(json::Value::Object{
      {"count", json::Value(count)},
      {"next", json::Value(page * page_size < count ? base + std::to_string(page + 1) : std::string())},
      {"previous", json::Value(page > 1 ? base + std::to_string(page - 1) : std::string())},
      {"results", json::Value(std::move(items))}});
  return json_reply(200, answer);
}

DemoReply DemoApi::create(Context& context) {
  Collection* collection = store_.collection(context.route.collection);
  if (collection == nullptr) return detail_reply(500, "The server has no collection for this operation.");
  const api::OperationDesc& operation = *context.route.operation;
  const std::string& action = context.route.action;

  // A name that must stay unique among the collection's objects.
  for (const char* unique : {"name", "username"}) {
    const json::Value* wanted = context.body.find(unique);
    if (wanted == nullptr || !wanted->is_string()) continue;
    for (const json::Value& record : collection->records) {
      if (text_of(record.find(unique)) == wanted->as_string()) {
        return detail_reply(400, "Invalid body.", {{unique, "An object with this " + std::string(unique) +
                                                                " already exists."}});
      }
    }
  }
  json::Value& record = store_.create(*collection, context.body, operation.body_model);
  set_if_known(*collection, record, "started_by", json::Value(context.user));
  if (collection_field(*collection, "status") != nullptr && context.route.collection == "recoveries") {
    record.set("status", json::Value("queued"));
    record.set("progress_percent", json::Value(0.0));
  }
  if (!action.empty()) set_if_known(*collection, record, "kind", json::Value(action));
  const std::string key = RecordStore::key_text(*record.find(collection->key_field));
  store_.record_audit(context.user, context.route.collection == "recoveries" ? "recover" : "create",
                      singular(context.route.collection) + " " + key, text_of(record.find("name")));
  if (operation.response_model == nullptr) return no_content();
  const long long number = collection->integer_keys ? std::stoll(key) : collection->next_id;
  return json_reply(operation.success_status, store_.project(record, *operation.response_model, number));
}

DemoReply DemoApi::item(Context& context) {
  Collection* collection = store_.collection(context.route.collection);
  const std::string key = context.path_values[context.route.id_param];
  json::Value* record = collection != nullptr ? store_.find(*collection, key) : nullptr;
  if (record == nullptr) {
    return detail_reply(404, "No " + singular(context.route.collection) + " with " + context.route.id_param + " " +
                                 key + ".");
  }
  const api::OperationDesc& operation = *context.route.operation;
  switch (context.route.kind) {
    case OperationKind::read: {
      const json::Value* id = record->find(collection->key_field);
      const long long number = id != nullptr && id->is_integer() ? std::stoll(id->integer_digits()) : 1;
      return json_reply(200, store_.project(*record, *operation.response_model, number));
    }
    case OperationKind::update:
      store_.merge(*record, context.body, collection->models, operation.body_model);
      store_.record_audit(context.user, "update", singular(context.route.collection) + " " + key,
                          std::string(operation.http_method));
      return no_content();
    case OperationKind::remove:
      return remove(context, *collection, key);
    case OperationKind::sub_list:
      return sub_list(context);
    default:
      return item_action(context, *collection, *record);
  }
}

DemoReply DemoApi::remove(Context& context, Collection& collection, const std::string& key) {
  const json::Value& record = collection.records[static_cast<std::size_t>(store_.find_index(collection, key))];
  // Deletions a real server turns down, because other objects or running work need them.
  std::string refusal;
  const std::string status = text_of(record.find("status"));
  if (collection.name == "schedules" && record.find("policy_ids") != nullptr &&
      record.find("policy_ids")->is_array() && !record.find("policy_ids")->as_array().empty()) {
    refusal = "The schedule is used by policies; assign them another schedule first.";
  } else if (collection.name == "users" && text_of(record.find("username")) == context.user) {
    refusal = "You cannot delete the user you are signed in as.";
  } else if (collection.name == "workers" && status == "busy") {
    refusal = "The worker is running jobs; disable it and wait until they finish.";
  } else if (collection.name == "agents" && status == "online") {
    refusal = "The agent is online; unregister it first.";
  } else if (collection.name == "alerts" && text_of(record.find("acknowledged")) != "true") {
    refusal = "Acknowledge the alert before deleting it.";
  } else if (collection.name == "recoveries" && (status == "queued" || status == "running")) {
    refusal = "The recovery is still running; cancel it first.";
  }
  if (!refusal.empty()) return detail_reply(400, refusal);
  collection.records.erase(collection.records.begin() + store_.find_index(collection, key));
  store_.record_audit(context.user, "delete", singular(collection.name) + " " + key, "");
  return no_content();
}

DemoReply DemoApi::sub_list(Context& context) {
  const api::FieldDesc* results = model_field(context.route.operation->response_model, "results");
  if (results == nullptr || results->model == nullptr) return detail_reply(500, "The server has no data for this list.");
  const std::string key = context.path_values[context.route.id_param];
  long long base = 0;
  for (char c : key) base = base * 31 + static_cast<unsigned char>(c);
  static const std::vector<std::pair<std::string, std::string>> kFiles{
      {"etc", "directory"}, {"home", "directory"}, {"var", "directory"}, {"backup-manifest.json", "file"}};
  json::Value::Array items;
  const std::size_t count = context.route.action == "files" ? kFiles.size() : 3;
  for (std::size_t i = 0; i < count; ++i) {
    json::Value item = generator_.model_value(*results->model, base * 10 + static_cast<long long>(i));
    if (context.route.action == "files") {
      item.set("name", json::Value(kFiles[i].first));
      item.set("kind", json::Value(kFiles[i].second));
    }
    if (item.find("status") != nullptr && context.route.action == "snapshots") item.set("status", json::Value("available"));
    items.push_back(std::move(item));
  }
  return json_reply(200, json::Value(json::Value::Object{{"count", json::Value(static_cast<long long>(count))},
                                                         {"next", json::Value("")},
                                                         {"previous", json::Value("")},
                                                         {"results", json::Value(std::move(items))}}));
}

DemoReply DemoApi::item_action(Context& context, Collection& collection, json::Value& record) {
  const std::string& action = context.route.action;
  const api::OperationDesc& operation = *context.route.operation;
  const std::string key = RecordStore::key_text(*record.find(collection.key_field));
  const std::string stamp = iso_timestamp(context.now);
  json::Value answer(json::Value::Object{});

  if (action == "enable" || action == "disable") {
    const bool on = action == "enable";
    const api::FieldDesc* status = collection_field(collection, "status");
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
    const long long available = days != nullptr && days->is_integer() ? std::stoll(days->integer_digits()) : 7;
    set_if_known(collection, record, "available_until", json::Value(iso_timestamp(context.now + available * 86400)));
  } else if (action == "send") {
    set_if_known(collection, record, "last_sent_at", json::Value(stamp));
  } else if (action == "test") {
    set_if_known(collection, record, "tested_at", json::Value(stamp));
    const bool read_only = text_of(record.find("status")) == "read_only";
    answer = json::Value(json::Value::Object{
        {"reachable", json::Value(true)},
        {"readable", json::Value(true)},
        {"writable", json::Value(!read_only)},
        {"latency_ms", json::Value(23.7)},
        {"message", json::Value(read_only ? "Bucket reachable; the credentials allow reading only."
                                          : "Bucket reachable; reading and writing work.")}});
  } else if (action == "run") {
    set_if_known(collection, record, "last_run_at", json::Value(stamp));
    if (Collection* backups = store_.collection("backups")) {
      json::Value& backup = store_.create(*backups, json::Value(json::Value::Object{}), nullptr);
      backup.set("policy_id", json::Value::integer(key));
      backup.set("policy_name", record.find("name") != nullptr ? *record.find("name") : json::Value(""));
      backup.set("status", json::Value("queued"));
      backup.set("trigger", json::Value("api"));
      backup.set("finished_at", json::Value(""));
      answer = json::Value(json::Value::Object{{"backup_id", *backup.find("id")},
                                               {"status", json::Value("queued")},
                                               {"queued_resource_count", record.find("resource_count") != nullptr
                                                                             ? *record.find("resource_count")
                                                                             : json::Value(0)}});
    }
  } else if (action == "dr") {
    answer = json::Value(json::Value::Object{{"id", json::Value(5000 + static_cast<long long>(context.now % 1000))},
                                             {"status", json::Value("queued")},
                                             {"target_region", context.body.find("target_region") != nullptr
                                                                   ? *context.body.find("target_region")
                                                                   : json::Value("")},
                                             {"snapshot_count", record.find("snapshot_count") != nullptr
                                                                    ? *record.find("snapshot_count")
                                                                    : json::Value(0)},
                                             {"started_at", json::Value(stamp)}});
  }
  store_.record_audit(context.user, action == "run" ? "run" : "update", singular(collection.name) + " " + key, action);
  if (operation.response_model == nullptr) return no_content();
  generator_.fill_missing(answer, *operation.response_model, 1);
  return json_reply(operation.success_status, store_.project(answer, *operation.response_model, 1));
}

DemoReply DemoApi::singleton_read(Context& context) {
  json::Value& page = store_.singleton(context.route.singleton);
  if (context.route.singleton == "system/info") {
    page.set("uptime_seconds", json::Value(static_cast<long long>(context.now - start_)));
    page.set("server_time", json::Value(iso_timestamp(context.now)));
  }
  if (context.route.singleton == "system/license") {
    long long protected_count = 0;
    if (Collection* accounts = store_.collection("accounts")) {
      for (const json::Value& account : accounts->records) {
        const json::Value* count = account.find("protected_resource_count");
        if (count != nullptr && count->is_integer()) protected_count += std::stoll(count->integer_digits());
      }
    }
    page.set("protected_resources", json::Value(protected_count));
  }
  return json_reply(200, store_.project(page, *context.route.operation->response_model, 1));
}

DemoReply DemoApi::singleton_update(Context& context) {
  std::vector<const api::ModelDesc*> models;
  for (const Route& route : routes_.routes()) {
    if (route.kind == OperationKind::singleton_read && route.singleton == context.route.singleton &&
        route.operation->response_model != nullptr) {
      models.push_back(route.operation->response_model);
    }
  }
  store_.merge(store_.singleton(context.route.singleton), context.body, models, context.route.operation->body_model);
  store_.record_audit(context.user, "update", context.route.singleton, std::string(context.route.operation->http_method));
  return no_content();
}

DemoReply DemoApi::collection_action(Context& context) {
  const std::string& action = context.route.action;
  const std::string stamp = iso_timestamp(context.now);
  const json::Value& body = context.body;
  if (action == "acknowledge_all") {
    if (Collection* alerts = store_.collection("alerts")) {
      const json::Value* severities = body.find("severity");
      for (json::Value& alert : alerts->records) {
        if (severities != nullptr && severities->is_array() && !severities->as_array().empty() &&
            std::find(severities->as_array().begin(), severities->as_array().end(), *alert.find("severity")) ==
                severities->as_array().end()) {
          continue;
        }
        if (text_of(alert.find("acknowledged")) == "true") continue;
        alert.set("acknowledged", json::Value(true));
        alert.set("acknowledged_by", json::Value(context.user));
        alert.set("acknowledged_at", json::Value(stamp));
      }
    }
  } else if (action == "freeze") {
    if (Collection* freezer = store_.collection("freezer")) {
      for (const json::Value& id : body.find("snapshot_ids")->as_array()) {
        json::Value* record = store_.find(*freezer, id.as_string());
        if (record == nullptr) record = &store_.insert(*freezer, id.as_string());
        record->set("status", json::Value("freezing"));
        record->set("frozen_at", json::Value(stamp));
        record->set("keep_until", *body.find("keep_until"));
        if (const json::Value* storage = body.find("storage_class")) record->set("storage_class", *storage);
        if (const json::Value* reason = body.find("reason")) record->set("reason", *reason);
      }
    }
  } else if (action == "bulk") {
    if (Collection* resources = store_.collection("resource_control")) {
      for (const json::Value& id : body.find("resource_ids")->as_array()) {
        json::Value* record = store_.find(*resources, id.as_string());
        if (record == nullptr) record = &store_.insert(*resources, id.as_string());
        for (const char* name : {"paused", "excluded", "reason", "until"}) {
          if (const json::Value* value = body.find(name)) record->set(name, *value);
        }
        record->set("changed_by", json::Value(context.user));
        record->set("changed_at", json::Value(stamp));
      }
    }
  } else if (action == "run" && !context.route.singleton.empty()) {
    store_.singleton(context.route.singleton).set("last_run_at", json::Value(stamp));
  }
  store_.record_audit(context.user, action == "run" ? "run" : "update",
                      context.route.singleton.empty() ? context.route.collection : context.route.singleton, action);
  if (context.route.operation->response_model == nullptr) return no_content();
  return json_reply(context.route.operation->success_status,
                    generator_.model_value(*context.route.operation->response_model, 1));
}

DemoReply DemoApi::report(Context& context) {
  std::string key;
  if (!context.route.id_param.empty()) {
    key = context.path_values[context.route.id_param];
    Collection* collection = store_.collection(context.route.collection);
    if (collection == nullptr || store_.find(*collection, key) == nullptr) {
      return detail_reply(404, "No " + singular(context.route.collection) + " with " + context.route.id_param + " " +
                                   key + ".");
    }
  }
  const ReportTable table = build_report(context.route, store_, context.request.query, key, context.now);
  if (context.media_type != kCsv) {
    json::Value::Array columns;
    for (const std::string& column : table.columns) columns.push_back(json::Value(column));
    json::Value::Array rows;
    for (const auto& row : table.rows) {
      json::Value::Array cells;
      for (const std::string& cell : row) cells.push_back(json::Value(cell));
      rows.push_back(json::Value(std::move(cells)));
    }
    return json_reply(200, json::Value(json::Value::Object{
                               {"count", json::Value(static_cast<long long>(table.rows.size()))},
                               {"columns", json::Value(std::move(columns))},
                               {"rows", json::Value(std::move(rows))},
                               {"generated_at", json::Value(iso_timestamp(context.now))}}));
  }
  DemoReply reply;
  reply.status = 200;
  reply.content_type = std::string(kCsv);
  reply.body = csv_text(table);
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + table.file_name + "\"");
  if (settings_.csv_report_bytes > reply.body.size()) {
    // Benchmark-sized reports: the report's own rows again and again, numbered on.
    std::vector<std::vector<std::string>> rows = table.rows;
    if (rows.empty()) rows.push_back(std::vector<std::string>(table.columns.size(), "-"));
    reply.minimum_size = settings_.csv_report_bytes;
    reply.filler = [rows](std::size_t index) {
      std::vector<std::string> row = rows[index % rows.size()];
      row.back() += " #" + std::to_string(index + 1);
      return csv_line(row);
    };
  }
  return reply;
}

DemoReply DemoApi::support_archive(Context& context) {
  const std::string stamp = iso_timestamp(context.now);
  const long long days = std::stoll(single(context.request.query, "days").value_or("3"));
  std::string server_log;
  for (long long day = days; day >= 1; --day) {
    const std::string when = iso_timestamp(context.now - day * 86400);
    server_log += when + " INFO  scheduler: 2 policies due, 0 skipped\n";
    server_log += when + " INFO  backup: policy 1 finished with 41 of 42 snapshots\n";
    server_log += when + " WARN  backup: vol-0c3e7a91d2b45f806 snapshot limit reached in eu-west-1\n";
  }
  std::vector<std::pair<std::string, std::string>> entries{
      {"server.log", server_log},
      {"configuration.json", json::dump_pretty(store_.singleton("settings/general")) + "\n"},
      {"README.txt", "Vellox support logs, collected " + stamp + ".\r\nSecrets (passwords, keys, tokens) are "
                     "removed from every file.\r\n"}};
  const auto workers = single(context.request.query, "include_worker_logs");
  if (workers && canonical_boolean(*workers) == "true") {
    entries.emplace_back("workers/eu-central-1-a.log", stamp + " INFO  worker: 3 jobs running\n");
    entries.emplace_back("workers/eu-west-1-a.log", stamp + " INFO  worker: idle\n");
  }
  std::string name = "vellox_support_logs_" + stamp + ".zip";
  std::replace(name.begin(), name.end(), ':', '-');
  DemoReply reply;
  reply.status = 200;
  reply.content_type = std::string(kZip);
  reply.body = make_zip(entries, context.now);
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
  return reply;
}

}  // namespace vellox::demo
