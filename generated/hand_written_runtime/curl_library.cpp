/*
 * Loads libcurl at run time. The first call to curl_library runs load under a mutex, which opens
 * the shared library, fills the CurlLibrary table of function pointers through resolve, and calls
 * curl_global_init once. The table lives in a function-local static. It is marked loaded only
 * after load returns, so curl_library_loaded can read the atomic flag without taking the lock.
 */
#include "generated/hand_written_runtime/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vellox::api::http {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

std::atomic<bool> g_loaded{false};

template <typename Function>
void resolve(void* handle, const char* symbol, Function& target) {
  void* address = dlsym(handle, symbol);
  if (address == nullptr) {
    throw std::runtime_error(std::string("cannot find ") + symbol + " in " + kLibraryName);
  }
  target = reinterpret_cast<Function>(address);
}

CurlLibrary load() {
  // The handle is kept for the life of the process: libcurl is never unloaded.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("cannot load ") + kLibraryName + ": " +
                             (reason != nullptr ? reason : "unknown reason"));
  }
  CurlLibrary library{};
  // curl_global_init is needed only this once, so it is not kept in the table.
  CURLcode (*global_init)(long) = nullptr;
  resolve(handle, "curl_global_init", global_init);
  resolve(handle, "curl_easy_init", library.easy_init);
  resolve(handle, "curl_easy_setopt", library.easy_setopt);
  resolve(handle, "curl_easy_perform", library.easy_perform);
  resolve(handle, "curl_easy_getinfo", library.easy_getinfo);
  resolve(handle, "curl_easy_cleanup", library.easy_cleanup);
  resolve(handle, "curl_easy_strerror", library.easy_strerror);
  resolve(handle, "curl_slist_append", library.slist_append);
  resolve(handle, "curl_slist_free_all", library.slist_free_all);
  const CURLcode code = global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("cannot initialise libcurl: ") + library.easy_strerror(code));
  }
  return library;
}

}  // namespace

const CurlLibrary& curl_library() {
  static std::mutex mutex;
  static CurlLibrary library{};
  std::lock_guard lock(mutex);
  if (!g_loaded.load()) {
    library = load();  // a failure leaves the library unloaded; the next call tries again
    g_loaded.store(true);
  }
  return library;
}

bool curl_library_loaded() { return g_loaded.load(); }

}  // namespace vellox::api::http
