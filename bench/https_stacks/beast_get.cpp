// One GET over HTTPS with Boost.Beast and Asio over OpenSSL, the certificate and host
// name verified against a CA file: the whole-process cost of that stack.
// Usage: beast_get HOST PORT PATH CA_FILE ["Name: value"...]
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <exception>
#include <string_view>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;

int main(int argc, char** argv) {
  // Four arguments are needed: host, port, request path and CA file; each later argument is one
  // header. Exit code 2 means bad usage, 1 a failure or a status other than 200, and 0 a 200
  // answer.
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s HOST PORT PATH CA_FILE [\"Name: value\"...]\n", argv[0]);
    return 2;
  }
  try {
    net::io_context io;
    ssl::context context(ssl::context::tls_client);
    // Loading the CA file throws on failure, and the catch below reports it.
    context.load_verify_file(argv[4]);
    context.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    // verify_peer alone checks the certificate chain; this callback also requires the certificate
    // to name the host given as the first argument.
    stream.set_verify_callback(ssl::host_name_verification(argv[1]));
    net::ip::tcp::resolver resolver(io);
    beast::get_lowest_layer(stream).connect(resolver.resolve(argv[1], argv[2]));
    stream.handshake(ssl::stream_base::client);
    // The 11 selects HTTP/1.1, which needs the Host header set next.
    http::request<http::empty_body> request(http::verb::get, argv[3], 11);
    request.set(http::field::host, argv[1]);
    for (int i = 5; i < argc; ++i) {
      const std::string_view header = argv[i];
      // A header splits at its first ": ", so "Accept: text/plain" gives name "Accept" and value
      // "text/plain"; an argument without ": " is skipped.
      const auto colon = header.find(": ");
      if (colon != std::string_view::npos) {
        request.set(beast::string_view(header.data(), colon),
                    beast::string_view(header.data() + colon + 2, header.size() - colon - 2));
      }
    }
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    std::fwrite(response.body().data(), 1, response.body().size(), stdout);
    // The body is written whatever the status; only the exit code tells a 200 apart.
    return response.result_int() == 200 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "request failed: %s\n", error.what());
    return 1;
  }
}
