#pragma once
// Masks what a logged value holds: every value under a credential key at any depth, the
// password of every URL in a text, and a text or byte answer that is a JSON document.
#include <optional>
#include <string>
#include <string_view>

#include "src/json/value.h"
#include "src/text/chunked_output.h"

namespace masking {

// A copy of `value` in which every value under a credential key, at any depth and whatever
// its type, is the mask, and every text has its URL passwords masked. `holder` is the key
// under which `value` stands (empty at the top), so that fields that are secrets only under
// one holder (the webhook's `url`) are found.
json::Value masked(const json::Value& value, std::string_view holder = {});

// Writes the plain rendering of masked(value, holder) without building the masked copy.
void append_masked_repr(vellox::text::ChunkedOutput& out, const json::Value& value, std::string_view holder = {});
// Writes the plain rendering of masked_text(text).
void append_masked_text_repr(vellox::text::ChunkedOutput& out, std::string_view text);
// Writes raw bytes as a log line shows them: a JSON document among them masked like a text,
// otherwise b'...' with URL passwords masked.
void append_masked_bytes_repr(vellox::text::ChunkedOutput& out, std::string_view bytes);

// The JSON object or array that `text` holds as a whole document (white space around it
// allowed), or nothing when it holds none or is not UTF-8.
std::optional<json::Value> json_document(std::string_view text);

// A logged text: the masked document when the text is a JSON object or array, otherwise
// the text with its URL passwords masked.
json::Value masked_text(std::string_view text);

// A text from outside (a header, a name the server gave) as a log line quotes it: masked as
// masked_text masks it, a document written in the plain rendering.
std::string masked_text_line(std::string_view text);

}  // namespace masking
