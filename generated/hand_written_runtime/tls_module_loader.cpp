#include "generated/hand_written_runtime/tls_module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vellox::api::http {
namespace {

std::atomic<bool> g_loaded{false};

// The module's path: the folder of the running program, read from the kernel.
std::string module_path() {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) throw std::runtime_error("cannot find the folder of the running program");
  std::string path(program, static_cast<std::size_t>(length));
  path.erase(path.rfind('/') + 1);
  return path + TLS_MODULE_FILE_NAME;
}

template <typename Function>
void resolve(void* handle, const char* symbol, Function& target) {
  void* address = dlsym(handle, symbol);
  if (address == nullptr) {
    throw std::runtime_error(std::string("cannot find ") + symbol + " in " + TLS_MODULE_FILE_NAME);
  }
  target = reinterpret_cast<Function>(address);
}

TlsModule load() {
  // The handle is kept for the life of the process: the module is never unloaded.
  void* handle = dlopen(module_path().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("cannot load ") + TLS_MODULE_FILE_NAME + ": " +
                             (reason != nullptr ? reason : "unknown reason"));
  }
  vellox_tls_version_fn version = nullptr;
  resolve(handle, "vellox_tls_version", version);
  if (version() != VELLOX_TLS_MODULE_VERSION) {
    throw std::runtime_error(std::string(TLS_MODULE_FILE_NAME) + " does not belong to this program's version");
  }
  TlsModule module{};
  resolve(handle, "vellox_tls_open", module.open);
  resolve(handle, "vellox_tls_write", module.write);
  resolve(handle, "vellox_tls_read", module.read);
  resolve(handle, "vellox_tls_close", module.close);
  return module;
}

}  // namespace

const TlsModule& tls_module() {
  static std::mutex mutex;
  static TlsModule module{};
  std::lock_guard lock(mutex);
  if (!g_loaded.load()) {
    module = load();  // a failure leaves the module unloaded; the next call tries again
    g_loaded.store(true);
  }
  return module;
}

bool tls_module_loaded() { return g_loaded.load(); }

}  // namespace vellox::api::http
