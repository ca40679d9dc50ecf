// vellox_static_https_server: answers every GET on 127.0.0.1 with one prepared file, so
// that a benchmark measures the client and not the server making its answer.
//
//   vellox_static_https_server --file PATH --content-type TYPE [--attachment NAME]
//
// Prints "port: N" on standard output once it listens; stops on SIGINT or SIGTERM. The
// file is mapped once and sent with its Content-Length; with --attachment the answer
// carries "Content-Disposition: attachment; filename=NAME".
#include <fcntl.h>
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "demo/tls/self_signed_identity.h"

namespace {

struct Options {
  std::string file;
  std::string content_type;
  std::string attachment;
};

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--file") {
      options.file = argv[i + 1];
    } else if (name == "--content-type") {
      options.content_type = argv[i + 1];
    } else if (name == "--attachment") {
      options.attachment = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.file.empty() && !options.content_type.empty();
}

// The file's bytes, mapped read-only for the life of the server.
struct MappedFile {
  const char* data = nullptr;
  std::size_t size = 0;
};

bool map_file(const std::string& path, MappedFile& mapped) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0;
  if (ok) {
    void* address = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (address != MAP_FAILED) {
      mapped.data = static_cast<const char*>(address);
      mapped.size = static_cast<std::size_t>(st.st_size);
    }
  }
  ::close(fd);
  return mapped.data != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::cerr << "usage: vellox_static_https_server --file PATH --content-type TYPE [--attachment NAME]\n";
    return 2;
  }
  MappedFile file;
  if (!map_file(options.file, file)) {
    std::cerr << "vellox_static_https_server: error: cannot map the non-empty file '" << options.file << "'\n";
    return 1;
  }

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  vellox::tls::SelfSignedIdentity identity;
  httplib::SSLServer server(identity.certificate_path().c_str(), identity.key_path().c_str());
  if (!server.is_valid()) {
    std::cerr << "vellox_static_https_server: error: cannot use the self-signed identity\n";
    return 1;
  }
  // Replies leave at once instead of waiting for the client's acknowledgement.
  server.set_tcp_nodelay(true);
  server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
    if (!options.attachment.empty()) {
      response.set_header("Content-Disposition", "attachment; filename=" + options.attachment);
    }
    response.set_content_provider(file.size, options.content_type,
                                  [&file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    return sink.write(file.data + offset, length);
                                  });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "vellox_static_https_server: error: cannot listen on 127.0.0.1\n";
    return 1;
  }
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stop_signals, &received);
    server.stop();
  });
  std::cout << "port: " << port << std::endl;
  server.listen_after_bind();
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
