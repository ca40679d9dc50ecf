#pragma once
// libcurl, loaded with dlopen on first use so that runs which send nothing never pay for
// loading it and the libraries it pulls in. Only the types and constants of the libcurl
// headers are used at compile time; the program does not link against libcurl.
#include <curl/curl.h>

namespace vellox::api::http {

struct CurlLibrary {
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// Loads libcurl.so.4 and initialises it, once per process; later calls return the same
// table. Throws std::runtime_error when the library or one of its functions is missing.
const CurlLibrary& curl_library();

// Whether libcurl has been loaded into this process by curl_library().
bool curl_library_loaded();

}  // namespace vellox::api::http
