/*
 * Builds the route table from the service catalogue and matches requests against it. The
 * constructor classifies each operation once, in catalogue order. It takes the operation's kind,
 * collection, id parameter, action and page name from the HTTP method, the path template's
 * segments, and whether the response model has fields such as columns, rows, results or id. match
 * compares a request path's segments with every route's template, collects the parameter values,
 * and keeps the route with the same method and the most literal segments.
 */
#include "demo/api_routes.h"

#include "demo/model_fields.h"

namespace vellox::demo {
namespace {

// A segment counts as a parameter only with at least one character between the braces, so "{}" is
// compared as a literal.
bool is_parameter(std::string_view segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

bool has_field(const api::ModelDesc* model, std::string_view name) { return model_field(model, name) != nullptr; }

bool produces(const api::OperationDesc& operation, std::string_view media_type) {
  for (std::string_view produced : operation.produces) {
    if (produced == media_type) return true;
  }
  return false;
}

// Only the first parameter segment becomes id_param. Literals before it go to literals_before_id,
// and every segment after it goes to after_id, parameter or not. The checks run in a fixed order
// and the first that fits returns. Example: POST "/policies/{policy_id}/run/" gives id_param
// "policy_id" and after_id ["run"], so the kind is item_action with action "run".
Route classify(const api::ServiceDesc& service, const api::OperationDesc& operation) {
  Route route;
  route.service = &service;
  route.operation = &operation;
  route.collection = std::string(service.tag);
  const std::vector<std::string> segments = path_segments(operation.path);
  std::vector<std::string> literals_before_id;
  std::vector<std::string> after_id;
  for (const std::string& segment : segments) {
    if (is_parameter(segment) && route.id_param.empty()) {
      route.id_param = segment.substr(1, segment.size() - 2);
    } else if (route.id_param.empty()) {
      literals_before_id.push_back(segment);
    } else {
      after_id.push_back(segment);
    }
  }
  const std::string_view method = operation.http_method;

  if (service.tag == "token") {
    route.kind = OperationKind::token;
    return route;
  }
  if (produces(operation, "application/zip")) {
    route.kind = OperationKind::support_archive;
    return route;
  }
  if (method == "GET" && has_field(operation.response_model, "columns") &&
      has_field(operation.response_model, "rows")) {
    route.kind = OperationKind::report;
    // A report's action is its last segment, or empty when the path has only one segment.
    route.action = segments.size() > 1 ? segments.back() : std::string();
    return route;
  }
  if (!route.id_param.empty()) {
    if (after_id.empty()) {
      if (method == "GET")
        route.kind = OperationKind::read;
      else if (method == "DELETE")
        route.kind = OperationKind::remove;
      else
        route.kind = OperationKind::update;
    } else {
      route.action = after_id.back();
      route.kind = method == "GET" ? OperationKind::sub_list : OperationKind::item_action;
    }
    return route;
  }
  // With no id and at most one literal, as in "/policies/", GET lists and every other method
  // creates.
  if (literals_before_id.size() <= 1) {
    route.kind = method == "GET" ? OperationKind::list : OperationKind::create;
    return route;
  }
  if (method == "GET" && has_field(operation.response_model, "results")) {
    route.kind = OperationKind::list;
    return route;
  }
  // From here on there are at least two literals, so indexes 0 and 1 are in range;
  // "/settings/cleanup/" gives singleton "settings/cleanup".
  if (method == "GET") {
    route.kind = OperationKind::singleton_read;
    route.singleton = literals_before_id[0] + "/" + literals_before_id[1];
    return route;
  }
  if (method == "PUT" || method == "PATCH") {
    route.kind = OperationKind::singleton_update;
    route.singleton = literals_before_id[0] + "/" + literals_before_id[1];
    return route;
  }
  // For the remaining methods the last literal names the action; a POST whose response model has
  // an id field is classed as a create instead.
  route.action = literals_before_id.back();
  if (method == "POST" && has_field(operation.response_model, "id")) {
    route.kind = OperationKind::create;
    return route;
  }
  route.kind = OperationKind::collection_action;
  // Only with three or more literals does the action belong to a page: "/settings/cleanup/run/"
  // gives singleton "settings/cleanup" and action "run".
  if (literals_before_id.size() > 2) route.singleton = literals_before_id[0] + "/" + literals_before_id[1];
  return route;
}

}  // namespace

// Empty pieces are skipped, so "//a//b/" gives ["a", "b"] and "" or "/" gives none; the loop runs
// while start reaches the size, so a last piece without a trailing slash is still taken.
std::vector<std::string> path_segments(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

RouteTable::RouteTable(std::span<const api::ServiceDesc> services) {
  for (const api::ServiceDesc& service : services) {
    for (const api::OperationDesc& operation : service.operations) routes_.push_back(classify(service, operation));
  }
}

RouteMatch RouteTable::match(std::string_view method, std::string_view path) const {
  RouteMatch result;
  // Paths of the API end with a slash; one without it names no operation.
  if (path.empty() || path.back() != '/') return result;
  const std::vector<std::string> wanted = path_segments(path);
  int best_literals = -1;
  for (const Route& route : routes_) {
    const std::vector<std::string> pattern = path_segments(route.operation->path);
    // Segment counts must be equal; a parameter segment takes whatever request segment sits in its
    // place.
    if (pattern.size() != wanted.size()) continue;
    std::map<std::string, std::string> values;
    bool same = true;
    int literals = 0;
    for (std::size_t i = 0; i < pattern.size() && same; ++i) {
      if (is_parameter(pattern[i])) {
        values[pattern[i].substr(1, pattern[i].size() - 2)] = wanted[i];
      } else {
        same = pattern[i] == wanted[i];
        ++literals;
      }
    }
    if (!same) continue;
    // This is set before the method check, so a path that only routes of other methods fit still
    // lets the caller answer 405 rather than 404.
    result.path_known = true;
    // "/agents/register/" is the registration, not the agent whose id is "register".
    if (route.operation->http_method != method || literals <= best_literals) continue;
    // Only a strictly larger literal count replaces the best, so among equally specific routes of
    // the same method the first in catalogue order wins.
    best_literals = literals;
    result.route = &route;
    result.path_values = std::move(values);
  }
  return result;
}

}  // namespace vellox::demo
