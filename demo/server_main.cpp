// vellox_demo_server: a local Vellox server for trying vellox_api_client.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

#include "demo/demo_api.h"
#include "demo/http_adapter.h"
#include "demo/ready_reports.h"
#include "demo/seed_data.h"
#include "demo/server_options.h"
#include "demo/tls/self_signed_identity.h"
#include "src/json/json.h"

namespace {

std::string program_path(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) return std::string(buffer, static_cast<std::size_t>(length));
  return argv0;
}

int run(int argc, char** argv) {
  using namespace vellox::demo;
  ServerOptions options;
  Credentials credentials;
  try {
    options = parse_server_options(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << server_usage();
      return 0;
    }
    credentials = load_credentials(options, program_path(argv[0]));
  } catch (const UsageError& error) {
    std::cerr << server_usage() << "vellox_demo_server: error: " << error.what() << "\n";
    return 2;
  }

  // SIGINT and SIGTERM are taken by one thread that stops the server; every other
  // thread, the library's workers included, keeps them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::unique_ptr<vellox::tls::SelfSignedIdentity> identity;
  std::string certificate = options.certificate_path;
  std::string key = options.key_path;
  if (certificate.empty()) {
    identity = std::make_unique<vellox::tls::SelfSignedIdentity>();
    certificate = identity->certificate_path();
    key = identity->key_path();
  }

  DemoSettings settings{credentials.user, credentials.password, options.csv_report_bytes};
  DemoApi api(settings, json::parse(seed_document()), std::time(nullptr));

  httplib::SSLServer server(certificate.c_str(), key.c_str());
  if (!server.is_valid()) {
    std::cerr << "vellox_demo_server: error: cannot use the certificate '" << certificate << "' and key '" << key
              << "'\n";
    return 1;
  }
  ReadyReports ready_reports;
  ReadyReports* ready = options.ready_reports ? &ready_reports : nullptr;
  auto handler = [&api, ready](const httplib::Request& request, httplib::Response& response) {
    serve_request(api, ready, request, response);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.set_logger(log_access);
  // Each reply leaves in several small TLS records (headers, then body); with Nagle's
  // algorithm on, the later ones wait for the client's delayed acknowledgement, about 40 ms
  // per answer. Accepted sockets take TCP_NODELAY from the listening one.
  server.set_tcp_nodelay(true);
  // The library would also set SO_REUSEPORT, which lets a second server share a port that
  // is taken; keep only SO_REUSEADDR, so that a busy --port is refused.
  server.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "vellox_demo_server: error: cannot listen on 127.0.0.1";
    if (options.port != 0) std::cerr << ':' << options.port;
    std::cerr << "\n";
    return 1;
  }

  std::atomic<bool> signalled{false};
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stop_signals, &received);
    signalled = true;
    server.stop();
  });

  std::cout << "certificate: " << certificate << "\n"
            << "port: " << port << std::endl;
  std::cerr << "vellox_demo_server: serving https://127.0.0.1:" << port << "/api/ (user '" << credentials.user
            << "'); stop with Ctrl-C\n";
  const bool listened = server.listen_after_bind();
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  std::cerr << "vellox_demo_server: stopped\n";
  return listened || signalled ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "vellox_demo_server: error: " << error.what() << "\n";
    return 1;
  }
}
