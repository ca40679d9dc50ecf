#include "demo/accept_negotiation.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "demo/media_types.h"
#include "demo/text_case.h"
#include "generated/hand_written_runtime/catalogue.h"

namespace vellox::demo {
namespace {

// The media types the route can answer with; JSON is always among them.
std::vector<std::string> offered_media_types(const Route& route) {
  if (route.kind == OperationKind::support_archive) {
    return {std::string(kZip), std::string(kJson), std::string(kOctetStream)};
  }
  std::vector<std::string> offered;
  for (std::string_view produced : route.operation->produces) offered.emplace_back(produced);
  if (std::find(offered.begin(), offered.end(), kJson) == offered.end()) offered.emplace_back(kJson);
  return offered;
}

// The "version=" parameter of one Accept entry's parameters; empty when there is none.
std::string version_parameter(std::string_view parameters) {
  // The parameter name is matched without regard to case and its value is trimmed, so "q=0.9;
  // Version= 3.2" gives "3.2"; if the parameter appears twice, the later one wins.
  std::string version;
  while (!parameters.empty()) {
    const std::size_t next = parameters.find(';');
    const std::string parameter = trim(parameters.substr(0, next));
    parameters = next == std::string_view::npos ? std::string_view() : parameters.substr(next + 1);
    if (lower(parameter.substr(0, 8)) == "version=") version = trim(parameter.substr(8));
  }
  return version;
}

}  // namespace

NegotiatedMediaType negotiate_media_type(const DemoRequest& request, const Route& route) {
  const std::string version_text(api::API_VERSION);
  const auto accept = request.headers.find("accept");
  if (accept == request.headers.end()) {
    return {
        {},
        detail_reply(406, "The Accept header is missing; send \"application/json; version=" + version_text + "\".")};
  }
  const std::vector<std::string> offered = offered_media_types(route);
  std::string media_type;
  std::string fault;
  // Each pass takes one entry up to the next comma. The loop ends as soon as a type is chosen or
  // the header runs out, and `fault` is overwritten by each failing entry, so the 406 text
  // describes the last one tried.
  std::string_view remaining = accept->second;
  while (media_type.empty() && !remaining.empty()) {
    const std::size_t comma = remaining.find(',');
    const std::string_view entry = remaining.substr(0, comma);
    remaining = comma == std::string_view::npos ? std::string_view() : remaining.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    // Only the type is lower-cased; the version value keeps its case and must match `API_VERSION`
    // exactly.
    const std::string type = lower(trim(entry.substr(0, semicolon)));
    const std::string version =
        version_parameter(semicolon == std::string_view::npos ? std::string_view() : entry.substr(semicolon + 1));
    // An entry that names no version fails here even when its type is offered, so
    // "application/json" alone is refused.
    if (version != api::API_VERSION) {
      fault = version.empty() ? "The Accept header names no API version"
                              : "API version \"" + version + "\" is not supported";
      continue;
    }
    if (type == "*/*") {
      // A wildcard takes the first offered type, e.g. "application/zip" for a support archive.
      media_type = offered.front();
    } else if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
      media_type = type;
    } else {
      fault = "Media type \"" + type + "\" is not offered by this operation";
    }
  }
  if (media_type.empty()) {
    return {{},
            detail_reply(406, fault + "; this server speaks API version " + version_text +
                                  ", e.g. \"application/json; version=" + version_text + "\".")};
  }
  return {media_type, std::nullopt};
}

}  // namespace vellox::demo
