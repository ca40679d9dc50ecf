#pragma once
// The TLS module (tls_module_interface.h), loaded with dlopen on first use so that runs
// which send nothing never load it or OpenSSL. It is looked up in the folder of the
// running program only, never in the working directory or along a search path.
#include "generated/hand_written_runtime/tls_module_interface.h"

namespace vellox::api::http {

// The module's file name, as it lies next to the program.
inline constexpr const char* TLS_MODULE_FILE_NAME = "libvellox_tls_module.so";

struct TlsModule {
  vellox_tls_open_fn open;
  vellox_tls_write_fn write;
  vellox_tls_read_fn read;
  vellox_tls_close_fn close;
};

// Loads the module once per process; later calls return the same table. Throws
// std::runtime_error when the module, one of its functions or a matching version is missing.
const TlsModule& tls_module();

// Whether the module has been loaded into this process by tls_module().
bool tls_module_loaded();

}  // namespace vellox::api::http
