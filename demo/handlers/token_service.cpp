/*
 * Answers the token endpoints using the single configured account and the token registry. Creation
 * checks the user name and password and issues an access token and a refresh token. Refresh turns
 * a valid refresh token into a new access token. Verification accepts either kind of token.
 */
#include "demo/handlers/operation_handlers.h"
#include "demo/time_text.h"
#include "demo/value_text.h"
#include "src/json/json.h"

namespace vellox::demo {

DemoReply answer_token(ServerState& state, RequestContext& context) {
  const std::string id(context.route.operation->operation_id);
  const json::Value& body = context.body;
  if (id == "token_create") {
    const std::string user = text_of(body.find("username"));
    // Both must match exactly, and the reply does not say which one was wrong.
    if (user != state.settings.user || text_of(body.find("password")) != state.settings.password) {
      return detail_reply(401, "No active account matches the given user name and password.");
    }
    const IssuedToken access = state.tokens.issue_access(user, context.now);
    const IssuedToken refresh = state.tokens.issue_refresh(user, context.now);
    state.store.record_audit(user, "login", "user " + user, "token issued");
    return json_reply(
        200, json::Value(json::Value::Object{{"access_token", json::Value(access.token)},
                                             {"refresh_token", json::Value(refresh.token)},
                                             {"token_type", json::Value("Bearer")},
                                             {"access_expires_at", json::Value(iso_timestamp(access.expires_at))},
                                             {"refresh_expires_at", json::Value(iso_timestamp(refresh.expires_at))}}));
  }
  if (id == "token_refresh") {
    // The refresh token itself is not replaced: only a new access token is issued, and no audit
    // entry is written.
    const auto user = state.tokens.refresh_user(text_of(body.find("refresh_token")), context.now);
    if (!user) return detail_reply(401, "The refresh token is invalid or has expired.");
    const IssuedToken access = state.tokens.issue_access(*user, context.now);
    return json_reply(
        200, json::Value(json::Value::Object{{"access_token", json::Value(access.token)},
                                             {"access_expires_at", json::Value(iso_timestamp(access.expires_at))}}));
  }
  // Any operation id other than the two above is answered as token verification.
  const std::string token = text_of(body.find("token"));
  if (state.tokens.access_user(token, context.now) || state.tokens.refresh_user(token, context.now)) {
    return no_content();
  }
  return detail_reply(401, "The token is invalid or has expired.");
}

}  // namespace vellox::demo
