#pragma once
// The Accept header of a request: it must name the API version this server speaks and a
// media type that the operation can answer with.
#include <optional>
#include <string>

#include "demo/api_routes.h"
#include "demo/demo_exchange.h"

namespace vellox::demo {

struct NegotiatedMediaType {
  std::string media_type;            // the answer's media type; empty when refused
  std::optional<DemoReply> refusal;  // the 406 answer when no entry of the header fits
};

// Reads the header's entries in order and takes the first that names the API version and
// a media type the route offers ("*/*" takes the route's first).
NegotiatedMediaType negotiate_media_type(const DemoRequest& request, const Route& route);

}  // namespace vellox::demo
