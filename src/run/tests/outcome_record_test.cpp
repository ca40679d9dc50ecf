/*
 * Tests how a response body becomes an outcome record and how that record is rendered.
 * ResponseDeserializer turns a body into a JSON value: it parses only for the exact JSON content
 * type and otherwise keeps the text. Formatter builds records for responses and failures. The
 * rendering functions give the pretty JSON form, the plain form, and a plain form with credentials
 * masked.
 */
#include "src/request/outcome_record.h"

#include <gtest/gtest.h>

#include "generated/hand_written_runtime/api_exception.h"
#include "src/common/failures.h"
#include "src/run/outcome_rendering.h"

namespace {

using outcome::OutcomeRecord;

TEST(ResponseDeserializer, ReadsJsonOnlyForTheExactContentType) {
  const outcome::ResponseDeserializer d;
  // Parsing keeps members in body order, so "b" stays first here although the keys are not sorted.
  const json::Value object = d.deserialize(R"({"b": 1, "a": [true, null]})", "application/json");
  ASSERT_EQ(object.kind(), json::Value::Kind::Object);
  EXPECT_EQ(object.as_object().front().first, "b");
  // A parameter after the type, another letter case or another type all leave the body as a
  // string, even when it holds JSON.
  for (const char* type : {"application/json; charset=utf-8", "Application/JSON", "text/csv"}) {
    const json::Value text = d.deserialize(R"({"a": 1})", type);
    ASSERT_EQ(text.kind(), json::Value::Kind::String) << type;
    EXPECT_EQ(text.as_string(), R"({"a": 1})");
  }
  // Called without a content type, the body is still read as JSON: "null" becomes a null value,
  // not a string.
  EXPECT_TRUE(d.deserialize("null").is_null());
}

TEST(ResponseDeserializer, KeepsTheTextWhenJsonDoesNotRead) {
  const outcome::ResponseDeserializer d;
  // An empty body, an unclosed object, a bare word and trailing text after a value all fail to
  // parse, and each comes back as its original string.
  for (const char* body : {"", "{", "NaN", "[1] x"}) {
    const json::Value value = d.deserialize(body);
    ASSERT_EQ(value.kind(), json::Value::Kind::String) << body;
    EXPECT_EQ(value.as_string(), body);
  }
}

TEST(ResponseDeserializer, RefusesBytesThatAreNotUtf8AndKeepsTheByteOrderMark) {
  const outcome::ResponseDeserializer d;
  // A body that is not valid UTF-8 throws even for a non-JSON type, while a leading byte order
  // mark stays in the string.
  EXPECT_THROW(d.deserialize("\xff\xfe", "text/csv"), vellox::InvalidValueError);
  EXPECT_EQ(d.deserialize("\xef\xbb\xbfid", "text/csv").as_string(), "\xef\xbb\xbfid");
}

TEST(ResponseDeserializer, TakingTheBodyOverGivesWhatReadingAViewGives) {
  const outcome::ResponseDeserializer d;
  const std::pair<std::string, std::string> cases[] = {
      {R"({"b": 1, "a": [true, null]})", "application/json"},
      {R"({"a": 1})", "application/json; charset=utf-8"},
      {"id,name\r\nA1,first\r\n", "text/csv"},
      {"", "application/json"},
      {"{", "application/json"},
      {"\xef\xbb\xbf\"x\"", "application/json"},
      {std::string(100000, 'x'), "text/plain"},
  };
  for (const auto& [body, type] : cases) {
    // Moving the body in and reading it through a view must give equal values, for the empty,
    // unreadable and long bodies too.
    EXPECT_EQ(d.deserialize_owned(std::string(body), type), d.deserialize(body, type)) << body << " " << type;
  }
  for (const char* type : {"application/json", "text/csv"}) {
    EXPECT_THROW(d.deserialize_owned(std::string("\xff\xfe"), type), vellox::InvalidValueError) << type;
  }
}

TEST(Formatter, FailureRecordsCarryTheirStatusAndJsonContentType) {
  const outcome::Formatter f;
  // A value error becomes a 400 record and any other exception a 500 record, each holding the
  // message as a JSON string.
  const OutcomeRecord value = f.format_value_error(vellox::InvalidValueError("bad value"));
  EXPECT_EQ(value.status, 400);
  EXPECT_EQ(value.content_type, "application/json");
  EXPECT_EQ(std::get<json::Value>(value.response).as_string(), "bad value");
  const OutcomeRecord other = f.format_unknown_exception(std::runtime_error("boom"));
  EXPECT_EQ(other.status, 500);
  EXPECT_EQ(std::get<json::Value>(other.response).as_string(), "boom");
}

TEST(Formatter, RendersTheRecordWithSortedKeysAndNoTrailingLineBreak) {
  const outcome::Formatter f;
  const OutcomeRecord record =
      f.format_response(200, outcome::ResponseDeserializer().deserialize(R"({"b": {"d": 1, "c": "\u00e9"}, "a": []})"),
                        "application/json");
  EXPECT_EQ(outcome::render_json(record),
            "{\n    \"content_type\": \"application/json\",\n    \"response\": {\n        \"a\": [],\n"
            "        \"b\": {\n            \"c\": \"\\u00e9\",\n            \"d\": 1\n        }\n    },\n"
            "    \"status\": 200\n}");
}

TEST(Formatter, RawBytesHaveOnlyThePlainRendering) {
  const OutcomeRecord record =
      outcome::Formatter().format_response(200, outcome::RawBytes{"id,name\r\nA1,first\r\n"}, "text/csv");
  // A record holding raw bytes has no JSON form. Its plain form shows the body as a bytes literal
  // with \r and \n escaped.
  EXPECT_FALSE(outcome::has_json_form(record));
  EXPECT_EQ(outcome::render_plain(record),
            "{'status': 200, 'content_type': 'text/csv', 'response': b'id,name\\r\\nA1,first\\r\\n'}");
}

TEST(Formatter, LoggedRecordMasksCredentialsAlsoInJsonText) {
  const outcome::Formatter f;
  const OutcomeRecord parsed = f.format_response(
      201, outcome::ResponseDeserializer().deserialize(R"({"access_token": "abc", "id": 3})"), "application/json");
  EXPECT_EQ(outcome::render_plain_masked(parsed),
            "{'status': 201, 'content_type': 'application/json', 'response': {'access_token': '********', 'id': 3}}");
  const OutcomeRecord text =
      f.format_response(200, json::Value(std::string(R"({"refresh_token": "r"})")), "application/json; charset=utf-8");
  // This response is a string of JSON text, yet the expected masked form shows an object with its
  // token masked: the masked rendering reads JSON text before masking.
  EXPECT_EQ(outcome::render_plain_masked(text),
            "{'status': 200, 'content_type': 'application/json; charset=utf-8', 'response': {'refresh_token': "
            "'********'}}");
  // what goes to standard error is not masked
  EXPECT_NE(outcome::render_json(parsed).find("abc"), std::string::npos);
}

}  // namespace
