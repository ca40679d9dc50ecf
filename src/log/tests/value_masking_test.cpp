#include "src/log/value_masking.h"

#include <gtest/gtest.h>

#include <functional>

#include "src/json/reader.h"
#include "src/json/repr.h"
#include "src/log/url_masking.h"

namespace {

TEST(MaskedValue, MasksAtAnyDepthWhateverTheType) {
  json::Value::Object inner{{"Password", json::Value(std::string("pw"))}, {"name", json::Value(std::string("n"))}};
  json::Value::Object nested{{"api_key", json::Value(json::Value::Object{{"a", json::Value(1.5)}})}};
  json::Value::Object outer{{"users", json::Value(json::Value::Array{json::Value(std::move(inner))})},
                            {"config", json::Value(std::move(nested))},
                            {"refresh_token", json::Value::integer("123")}};
  const json::Value masked = masking::masked(json::Value(std::move(outer)));
  EXPECT_EQ(json::repr(masked),
            "{'users': [{'Password': '********', 'name': 'n'}], 'config': {'api_key': '********'}, "
            "'refresh_token': '********'}");
}

TEST(MaskedValue, SecretAddressesAndHeadersButNotTheirHarmlessNeighbours) {
  const json::Value value = json::parse(
      R"({"webhook": {"url": "https://hooks.example/T0/S3CRET", "enabled": true},)"
      R"( "webhooks": [{"webhook": {"url": "https://hooks.example/LIST"}}],)"
      R"( "slack": {"webhook_url": "https://hooks.slack.example/SLACK"}, "webhook_enabled": true,)"
      R"( "proxy": {"url": "http://proxy:3128"}, "headers": {"Authorization": "Bearer A", "Set-Cookie": "sid=C"}})");
  EXPECT_EQ(json::repr(masking::masked(value)),
            "{'webhook': {'url': '********', 'enabled': True}, 'webhooks': [{'webhook': {'url': '********'}}], "
            "'slack': {'webhook_url': '********'}, 'webhook_enabled': True, 'proxy': {'url': 'http://proxy:3128'}, "
            "'headers': {'Authorization': '********', 'Set-Cookie': '********'}}");
}

struct UrlCase {
  std::string text;
  std::string masked;
};

class MaskedUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(MaskedUrls, KeepsSchemeUserHostAndPathButNotThePassword) {
  EXPECT_EQ(masking::masked_urls(GetParam().text), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedUrls,
    ::testing::Values(UrlCase{"http://user:PASS@proxy:3128", "http://user:********@proxy:3128"},
                      UrlCase{"proxy at https://u:p%40ss@h.example/a/b?q=1#f, then http://x:Y@z",
                              "proxy at https://u:********@h.example/a/b?q=1#f, then http://x:********@z"},
                      // the last "@" of the authority ends the user-info; a ":" in the password stays in it
                      UrlCase{"socks5h://me:a:b@c@host:1/p@q", "socks5h://me:********@host:1/p@q"},
                      UrlCase{"http://proxy.internal:3128/path", "http://proxy.internal:3128/path"},
                      UrlCase{"https://user@host/", "https://user@host/"},
                      UrlCase{"mailto:a@b.example and ://u:p@h", "mailto:a@b.example and ://u:p@h"},
                      UrlCase{std::string("http://u:\xff\xfe@h"), "http://u:********@h"}, UrlCase{"", ""}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return "case" + std::to_string(info.index); });

TEST(MaskedText, ADocumentIsMaskedAsAValueAndAnyOtherTextForItsUrls) {
  EXPECT_EQ(json::repr(masking::masked_text(" {\"access_token\": \"T\", \"n\": 1} ")),
            "{'access_token': '********', 'n': 1}");
  EXPECT_EQ(json::repr(masking::masked_text("[{\"refresh_token\": \"R\"}]")), "[{'refresh_token': '********'}]");
  EXPECT_EQ(json::repr(masking::masked_text("{\"access_token\": ")), "'{\"access_token\": '");
  EXPECT_EQ(json::repr(masking::masked_text("see http://a:b@c")), "'see http://a:********@c'");
  EXPECT_FALSE(masking::json_document(std::string("{\"a\": \"\xff\"}")).has_value());
  EXPECT_FALSE(masking::json_document("\"text\"").has_value());
}

}  // namespace

namespace {

// A text from outside quoted in a log line: its URL passwords masked, or, as a JSON
// document, the document masked and written in the plain rendering.
TEST(MaskedTextLine, HidesWhatAServerTextMayCarry) {
  EXPECT_EQ(masking::masked_text_line("attachment; filename=x; url=https://u:PW@h/p"),
            "attachment; filename=x; url=https://u:********@h/p");
  EXPECT_EQ(masking::masked_text_line(R"({"token": "T0K", "name": "n"})"), "{'token': '********', 'name': 'n'}");
  EXPECT_EQ(masking::masked_text_line("audit.csv"), "audit.csv");
}

}  // namespace

namespace {

std::string chunked(const std::function<void(vellox::text::ChunkedOutput&)>& write) {
  return vellox::text::written_whole(write);
}

TEST(MaskedRepr, WrittenInChunksIsTheReprOfTheMaskedCopy) {
  const std::size_t chunk = vellox::text::ChunkedOutput::CHUNK_BYTES;
  // A long text whose URL passwords fall on and across chunk boundaries.
  std::string long_text;
  for (std::size_t i = 0; long_text.size() < 3 * chunk; ++i) {
    long_text += "see https://user:pw" + std::to_string(i) + "@host:1/p it's \xc3\xa9\n";
  }
  const json::Value values[] = {
      json::parse(R"({"access_token": "T", "n": 1, "inner": {"password": {"deep": [1, 2]}, "ok": 2.5}})"),
      json::parse(R"([{"api_key": "k"}, "ftp://a:b@c/d", null, true, 12345678901234567890])"),
      json::parse(R"({"webhook": {"url": "https://x/hook?sig=1"}, "url": "https://x/plain"})"),
      json::Value(long_text),
      json::Value(json::Value::Object{{"secret", json::Value(long_text)}, {"notes", json::Value(long_text)}}),
  };
  for (const json::Value& value : values) {
    EXPECT_EQ(chunked([&](vellox::text::ChunkedOutput& out) { masking::append_masked_repr(out, value); }),
              json::repr(masking::masked(value)));
    EXPECT_EQ(chunked([&](vellox::text::ChunkedOutput& out) { masking::append_masked_repr(out, value, "webhook"); }),
              json::repr(masking::masked(value, "webhook")));
  }
  const std::string texts[] = {"",
                               "plain",
                               " {\"access_token\": \"T\"} ",
                               "[{\"refresh_token\": \"R\"}]",
                               "{\"access_token\": ",
                               "see http://a:b@c",
                               long_text,
                               "{\"notes\": \"" + std::string(2 * chunk, 'n') + "\", \"key\": 1}"};
  for (const std::string& text : texts) {
    EXPECT_EQ(chunked([&](vellox::text::ChunkedOutput& out) { masking::append_masked_text_repr(out, text); }),
              json::repr(masking::masked_text(text)));
  }
  // Bytes: a JSON document among them is masked like a text, other bytes keep the b'' form.
  const std::string bytes[] = {"{\"password\": \"p\"}", "id,url\r\nA,http://u:p@h\r\n\xff", long_text};
  EXPECT_EQ(chunked([&](vellox::text::ChunkedOutput& out) { masking::append_masked_bytes_repr(out, bytes[0]); }),
            "{'password': '********'}");
  for (const std::string& raw : {bytes[1], bytes[2]}) {
    EXPECT_EQ(chunked([&](vellox::text::ChunkedOutput& out) { masking::append_masked_bytes_repr(out, raw); }),
              json::repr_bytes(masking::masked_urls(raw)));
  }
}

}  // namespace
