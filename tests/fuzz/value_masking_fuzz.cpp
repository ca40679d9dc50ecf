// Builds a JSON value from the input that holds a secret under credential keys at any
// depth (a text, a list of texts, an object, under names in any letter case, under the
// generic webhook's `url`) and as the password of URLs inside other texts, then logs it in
// every form the log has: the masked copy, the masked plain rendering written piece by
// piece, and the value's JSON text masked as a text, as bytes and as a quoted header line.
// No form may show a piece of the secret, and the piecewise rendering must be the rendering
// of the masked copy. The raw input is also masked as a text and as bytes.
//
// The secret is made of runs of at least four of the letters Q, X, Z and J (upper case),
// joined by other characters; no other text of the value holds these letters, so four of
// them in a row in an output are a piece of the secret.
// Fuzz target libraries: vellox_log
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "src/json/repr.h"
#include "src/json/value.h"
#include "src/json/writer.h"
#include "src/log/value_masking.h"
#include "src/text/chunked_output.h"
#include "tests/fuzz/input_bytes.h"

namespace {

using fuzz::InputBytes;

constexpr std::string_view CREDENTIAL_KEYS[] = {
    "password", "access_token",  "Secret", "api_key",     "AUTHORIZATION",       "Cookie", "set-cookie",
    "PassWord", "client_secret", "token",  "webhook_url", "proxy-authorization", "my key", "x-api-key"};
constexpr std::string_view PLAIN_KEYS[] = {"host", "name", "url",     "note",    "id",    "items",
                                           "data", "",     "webhook", "Webhook", "slack", "page"};
// Joins between the runs of a secret: characters the renderings escape, and non-ASCII.
constexpr std::string_view JOINS[] = {"",  "'", "\"", "\\", "\n", "\x01", "\x7f", "\xc3\xa9", "\xe2\x82\xac",    " ",
                                      ":", "@", "/",  "%",  "#",  "{",    "\"}",  "\\u00",    "\xf0\x9f\x98\x80"};
// Joins inside a URL's password: characters that neither end the authority nor change
// when the URL is written as JSON.
constexpr std::string_view URL_JOINS[] = {"", ":", "%", "-", ".", "_", "~", "!", "$", "&", "+", ",", ";", "="};
constexpr std::string_view SCHEMES[] = {"https", "http", "ftp", "s3+http", "a.b-c"};
// Letters, digits and marks of the other texts: none of Q, X, Z or J.
constexpr std::string_view FILLER = "abcdefghiklmnoprstuvwyABCDEFGHIKLMNOPRSTUVWY0123456789 -_./\xc3\xa9";

constexpr char SECRET_LETTERS[] = {'Q', 'X', 'Z', 'J'};

template <std::size_t N>
std::string make_secret(InputBytes& input, const std::string_view (&joins)[N]) {
  std::string secret;
  const unsigned runs = 1 + input.next() % 3;
  for (unsigned run = 0; run < runs; ++run) {
    if (run > 0) secret += input.pick(joins);
    const unsigned length = 4 + input.next() % 5;
    for (unsigned i = 0; i < length; ++i) secret += SECRET_LETTERS[input.next() % 4];
  }
  return secret;
}

std::string make_filler(InputBytes& input) {
  std::string text;
  const unsigned length = input.next() % 8;
  for (unsigned i = 0; i < length; ++i) text += FILLER[input.next() % FILLER.size()];
  return text;
}

// A text that holds a URL whose password is a secret, with other text around it.
std::string make_url_text(InputBytes& input) {
  std::string text = make_filler(input);
  if (!text.empty()) text += ' ';
  text += std::string(input.pick(SCHEMES)) + "://";
  // The user name in plain ASCII letters, so that the URL reads the same in its JSON text.
  std::string user = make_filler(input);
  for (char& c : user) {
    if (!(c >= 'a' && c <= 'z')) c = 'u';
  }
  text += user + ":" + make_secret(input, URL_JOINS) + "@" + "host" + make_filler(input).substr(0, 2);
  if (input.next() % 2 == 0) text += ":8443";
  text += "/" + make_filler(input);
  return text;
}

json::Value make_secret_value(InputBytes& input) {
  const unsigned shape = input.next() % 4;
  if (shape == 0) {
    json::Value::Array list;
    const unsigned count = input.next() % 3;
    for (unsigned i = 0; i < count; ++i) list.emplace_back(make_secret(input, JOINS));
    return json::Value(std::move(list));
  }
  if (shape == 1) {
    json::Value::Object object;
    object.emplace_back(std::string(input.pick(PLAIN_KEYS)), json::Value(make_secret(input, JOINS)));
    return json::Value(std::move(object));
  }
  return json::Value(make_secret(input, JOINS));
}

bool is_webhook(std::string_view holder) { return holder == "webhook" || holder == "Webhook"; }

json::Value make_value(InputBytes& input, int depth, std::string_view holder) {
  const unsigned kind = depth >= 6 ? 2 + input.next() % 4 : input.next() % 6;
  if (kind == 0) {
    json::Value::Object object;
    const unsigned count = input.next() % 5;
    for (unsigned i = 0; i < count; ++i) {
      const bool credential = input.next() % 2 == 0;
      std::string key(credential ? input.pick(CREDENTIAL_KEYS) : input.pick(PLAIN_KEYS));
      // Keys are unique, as they are in a document that was read.
      bool taken = false;
      for (const auto& member : object) taken = taken || member.first == key;
      if (taken) continue;
      // The generic webhook's url is a secret address where it stands.
      const bool secret_here = credential || (is_webhook(holder) && key == "url");
      object.emplace_back(key, secret_here ? make_secret_value(input) : make_value(input, depth + 1, key));
    }
    return json::Value(std::move(object));
  }
  if (kind == 1) {
    json::Value::Array list;
    const unsigned count = input.next() % 4;
    // The elements of a list stand under the list's own key.
    for (unsigned i = 0; i < count; ++i) list.push_back(make_value(input, depth + 1, holder));
    return json::Value(std::move(list));
  }
  if (kind == 2) return json::Value(make_filler(input));
  if (kind == 3) return json::Value(make_url_text(input));
  if (kind == 4) return json::Value(static_cast<long long>(input.next()) - 100);
  return input.next() % 2 == 0 ? json::Value(nullptr) : json::Value(input.next() % 2 == 0);
}

void check_hidden(const char* form, std::string_view output, const json::Value& value) {
  std::size_t run = 0;
  for (const char c : output) {
    run = (c == 'Q' || c == 'X' || c == 'Z' || c == 'J') ? run + 1 : 0;
    if (run == 4) {
      const std::string shown = json::repr(value);
      std::fprintf(stderr, "A secret shows in %s.\n--- value ---\n%s\n--- output ---\n%.*s\n", form, shown.c_str(),
                   static_cast<int>(output.size()), output.data());
      std::abort();
    }
  }
}

template <typename Write>
std::string written(Write write) {
  return vellox::text::written_whole([&](vellox::text::ChunkedOutput& out) { write(out); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  // Whatever the bytes are, masking them as a text or as bytes must not fail.
  written([&](auto& out) { masking::append_masked_bytes_repr(out, raw); });
  written([&](auto& out) { masking::append_masked_text_repr(out, raw); });
  masking::masked_text_line(raw);

  InputBytes input(data, size);
  const json::Value value = make_value(input, 0, {});

  const std::string copy = json::repr(masking::masked(value));
  check_hidden("the masked copy", copy, value);
  const std::string pieces = written([&](auto& out) { masking::append_masked_repr(out, value); });
  if (pieces != copy) {
    std::fprintf(stderr, "The piecewise rendering differs.\n%s\n%s\n", pieces.c_str(), copy.c_str());
    std::abort();
  }

  const std::string text = json::dump_pretty(value);
  check_hidden("the masked text", json::repr(masking::masked_text(text)), value);
  check_hidden("the masked text rendering", written([&](auto& out) { masking::append_masked_text_repr(out, text); }),
               value);
  check_hidden("the masked bytes", written([&](auto& out) { masking::append_masked_bytes_repr(out, text); }), value);
  check_hidden("the masked header line", masking::masked_text_line(text), value);
  return 0;
}
