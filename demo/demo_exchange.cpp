/*
 * Builds the common reply forms: pretty-printed JSON with the API's content type, refusal bodies
 * made by error_body, and a 204 without a body.
 */
#include "demo/demo_exchange.h"

#include "demo/media_types.h"
#include "src/json/json.h"

namespace vellox::demo {

DemoReply json_reply(int status, const json::Value& body) {
  DemoReply reply;
  reply.status = status;
  reply.content_type = std::string(kJson);
  reply.body = json::dump_pretty(body);
  return reply;
}

DemoReply detail_reply(int status, const std::string& detail, const std::vector<FieldError>& errors) {
  return json_reply(status, error_body(detail, errors));
}

// content_type stays empty, which marks the reply as having no body.
DemoReply no_content() {
  DemoReply reply;
  reply.status = 204;
  return reply;
}

}  // namespace vellox::demo
