#pragma once
// Connects DemoApi to cpp-httplib: turns a library request into a DemoRequest and a
// DemoReply back into the library's response, streaming large reports or serving them
// ready.
namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vellox::demo {

class DemoApi;
class ReadyReports;

// `ready`: where benchmark-sized reports are made once and served ready; nullptr streams
// each one as it is made.
void serve_request(DemoApi& api, ReadyReports* ready, const httplib::Request& request, httplib::Response& response);

// One access-log line on standard error: method, path (without the query), status and
// size. Headers and bodies, where tokens and passwords travel, are never written.
void log_access(const httplib::Request& request, const httplib::Response& response);

}  // namespace vellox::demo
