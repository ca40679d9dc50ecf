// One GET over HTTPS with cpp-httplib's client, the certificate verified against a CA
// file: the whole-process cost of that stack.
// Usage: httplib_get HOST PORT PATH CA_FILE ["Name: value"...]
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s HOST PORT PATH CA_FILE [\"Name: value\"...]\n", argv[0]);
    return 2;
  }
  httplib::SSLClient client(argv[1], std::atoi(argv[2]));
  client.set_ca_cert_path(argv[4]);
  client.enable_server_certificate_verification(true);
  httplib::Headers headers;
  for (int i = 5; i < argc; ++i) {
    const std::string header = argv[i];
    const auto colon = header.find(": ");
    if (colon != std::string::npos) headers.emplace(header.substr(0, colon), header.substr(colon + 2));
  }
  const auto result = client.Get(argv[3], headers);
  if (!result) {
    std::fprintf(stderr, "request failed: %s\n", httplib::to_string(result.error()).c_str());
    return 1;
  }
  std::fwrite(result->body.data(), 1, result->body.size(), stdout);
  return result->status == 200 ? 0 : 1;
}
