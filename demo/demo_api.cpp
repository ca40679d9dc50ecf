/*
 * Answers each request through a fixed pipeline while holding the mutex. The steps are: strip the
 * /api prefix and route, negotiate the media type, authenticate unless the route is the token
 * service, validate path, query and body against the operation, then dispatch by operation kind.
 * Any step can return its own refusal, which ends the request before the later steps run. The path
 * values, chosen media type, user and parsed body reach the handler in a RequestContext.
 */
#include "demo/demo_api.h"

#include <string_view>
#include <utility>

#include "demo/accept_negotiation.h"
#include "demo/bearer_authentication.h"
#include "demo/handlers/operation_handlers.h"
#include "demo/request_validation.h"

namespace vellox::demo {
namespace {

constexpr std::string_view kApiPrefix = "/api";

}  // namespace

DemoApi::DemoApi(DemoSettings settings, const json::Value& seed, std::time_t start)
    : state_(std::move(settings), seed, start) {}

DemoReply DemoApi::handle(const DemoRequest& request) {
  std::lock_guard lock(mutex_);
  const std::string_view path = request.path;
  // Any path outside the prefix gets 404 before routing; the prefix is then removed so routes see
  // paths like "/policies/12/".
  if (path.substr(0, kApiPrefix.size()) != kApiPrefix) return detail_reply(404, "Not found.");
  RouteMatch match = state_.routes.match(request.method, path.substr(kApiPrefix.size()));
  if (match.route == nullptr) {
    // path_known separates a path no operation has (404) from one that only other methods serve
    // (405).
    if (match.path_known) return detail_reply(405, "Method \"" + request.method + "\" not allowed.");
    return detail_reply(404, "Not found.");
  }
  const Route& route = *match.route;

  NegotiatedMediaType negotiated = negotiate_media_type(request, route);
  if (negotiated.refusal) return std::move(*negotiated.refusal);

  // The clock is read once here, so every timestamp a handler writes for this request uses the
  // same second; user and body start empty and are filled by the later steps.
  RequestContext context{
      request,           route, std::move(match.path_values), std::move(negotiated.media_type), {}, json::Value(),
      std::time(nullptr)};
  // Token operations are answered without a bearer token; every other kind needs one.
  if (route.kind != OperationKind::token) {
    Authentication authentication = authenticate(request, state_.tokens, context.now);
    if (authentication.refusal) return std::move(*authentication.refusal);
    context.user = std::move(authentication.user);
  }
  if (auto refusal = validate_request(request, *route.operation, context.path_values, context.body)) {
    return std::move(*refusal);
  }
  return dispatch_operation(state_, context);
}

}  // namespace vellox::demo
