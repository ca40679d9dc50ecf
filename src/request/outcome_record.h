#pragma once
// The record every run that is not ended by help or a usage error ends with, and the two
// classes that build it: Formatter for the four endings, ResponseDeserializer for a body.
// The run renders it (run/outcome_rendering.h).
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "src/catalogue/catalogue_constants.h"
#include "src/json/json.h"

namespace vellox {
class InvalidValueError;
namespace api {
class ApiException;
}  // namespace api
}  // namespace vellox

namespace outcome {

// Raw bytes of a body that is kept as it came (an attachment without a file name).
struct RawBytes {
  std::string data;
};

struct OutcomeRecord {
  int status = 0;
  std::string content_type;
  std::variant<json::Value, RawBytes> response;  // a text is a json::Value string
};

class ResponseDeserializer {
 public:
  // Decodes `body` as strict UTF-8 (an invalid sequence raises InvalidValueError); a body
  // declared exactly "application/json" is read as JSON, falling back to its text with an
  // ERROR line when it does not read; any other content type gives the text.
  json::Value deserialize(std::string_view body,
                          std::string_view content_type = catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON) const;
  // The same, taking the body over: a text answer becomes the record's text without a
  // copy, and a JSON answer's body is freed as soon as it has been read.
  json::Value deserialize_owned(std::string&& body,
                                std::string_view content_type = catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON) const;
};

class Formatter {
 public:
  OutcomeRecord _format(int status, std::variant<json::Value, RawBytes> response,
                        std::string content_type = std::string(catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON)) const;
  OutcomeRecord format_response(int status, std::variant<json::Value, RawBytes> response,
                                std::string content_type) const;
  OutcomeRecord format_api_exception(const vellox::api::ApiException& error) const;
  OutcomeRecord format_value_error(const vellox::InvalidValueError& error) const;
  OutcomeRecord format_unknown_exception(const std::exception& error) const;
};

}  // namespace outcome
