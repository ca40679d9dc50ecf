/*
 * Connects the demo API to cpp-httplib. serve_request copies the library's request into a
 * DemoRequest, runs the API and writes the reply back. A reply with a filler is grown to its
 * minimum size in one of two ways: from a shared cache of finished bodies, or by a chunked stream
 * that builds rows as the client reads.
 */
#include "demo/http_adapter.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "demo/demo_api.h"
#include "demo/ready_reports.h"
#include "demo/text_case.h"

namespace vellox::demo {

void serve_request(DemoApi& api, ReadyReports* ready, const httplib::Request& request, httplib::Response& response) {
  DemoRequest demo;
  demo.method = request.method;
  demo.path = request.path;
  for (const auto& [name, value] : request.params) demo.query[name].push_back(value);
  // Header names are lowercased, so look-ups do not depend on the client's letter case.
  for (const auto& [name, value] : request.headers) demo.headers[lower(name)] = value;
  demo.body = request.body;

  DemoReply reply;
  try {
    reply = api.handle(demo);
  } catch (const std::exception& error) {
    reply = json_reply(500, json::Value(json::Value::Object{{"detail", json::Value(error.what())}}));
  }
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name.c_str(), value);
  // No content type means no body is set, as for empty replies.
  if (reply.content_type.empty()) return;
  if (!reply.filler) {
    response.set_content(reply.body, reply.content_type.c_str());
    return;
  }
  if (ready != nullptr) {
    std::string key = request.path;
    // The cache key is the path plus every query parameter, so different queries get different
    // bodies.
    for (const auto& [name, value] : request.params) key += "\n" + name + "=" + value;
    const std::shared_ptr<const std::string> body = ready->body(key, reply.body, reply.filler, reply.minimum_size);
    response.set_content_provider(body->size(), reply.content_type.c_str(),
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    return sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                  });
    return;
  }
  struct Stream {
    std::string head;
    std::function<std::string(std::size_t)> filler;
    std::size_t minimum = 0;
    std::size_t written = 0;
    std::size_t next_row = 0;
  };
  auto stream = std::make_shared<Stream>(Stream{std::move(reply.body), std::move(reply.filler), reply.minimum_size});
  response.set_chunked_content_provider(reply.content_type, [stream](std::size_t, httplib::DataSink& sink) {
    std::string batch;
    if (stream->written == 0) batch = stream->head;
    // Rows are added until the batch reaches 262144 bytes or the total reaches the minimum. A
    // 1,000,000-byte minimum therefore takes about four calls.
    while (batch.size() < (1U << 18) && stream->written + batch.size() < stream->minimum) {
      batch += stream->filler(stream->next_row++);
    }
    stream->written += batch.size();
    if (!batch.empty() && !sink.write(batch.data(), batch.size())) return false;
    // done is signalled after the call that reaches the minimum. A failed write returns false and
    // ends the response.
    if (stream->written >= stream->minimum) sink.done();
    return true;
  });
}

void log_access(const httplib::Request& request, const httplib::Response& response) {
  std::fprintf(stderr, "%s %s %s %d\n", request.remote_addr.c_str(), request.method.c_str(), request.path.c_str(),
               response.status);
}

}  // namespace vellox::demo
