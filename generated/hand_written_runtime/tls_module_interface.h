#pragma once
// The boundary between the program and its TLS module (libvellox_tls_module.so), the shared
// library that holds the TLS connection and the only link to OpenSSL. The program loads
// it with dlopen at its first request, so a run that sends nothing never loads OpenSSL.
//
// Only C types cross this boundary: the module carries its own copy of the C++ runtime,
// so no exception, std type or allocation may pass from one side to the other. Every
// text handed over is NUL-terminated; every error text is written by the module into the
// caller's buffer.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the functions or the structure below change meaning.
#define VELLOX_TLS_MODULE_VERSION 1

// What the functions return besides a byte count.
#define VELLOX_TLS_FAILED (-1)     // the error buffer says why
#define VELLOX_TLS_TIMED_OUT (-2)  // no byte went either way for timeout_ms

// Where to connect and how to trust the server.
typedef struct vellox_tls_target {
  const char* host;  // a host name or an IP address, without brackets
  unsigned short port;
  // An HTTP proxy that is asked to CONNECT to host:port; proxy_host NULL for none.
  const char* proxy_host;
  unsigned short proxy_port;
  // Basic credentials for the proxy; NULL when it needs none. Never written anywhere.
  const char* proxy_user;
  const char* proxy_password;
  // Verify the server's certificate chain against ca_pem and its name against host.
  int verify;
  const char* ca_pem;  // PEM text of the trusted certificates (need not end in NUL)
  size_t ca_pem_length;
  // Bounds the whole set-up (connect, proxy, handshake); at least 1.
  int timeout_ms;
} vellox_tls_target;

typedef struct vellox_tls_connection vellox_tls_connection;

// The module's VELLOX_TLS_MODULE_VERSION.
typedef int (*vellox_tls_version_fn)(void);
// Connects; NULL on failure, with the reason in error (error_size bytes, always ended).
typedef vellox_tls_connection* (*vellox_tls_open_fn)(const vellox_tls_target* target, char* error, size_t error_size);
// Writes all `length` bytes; 0 when done, else VELLOX_TLS_FAILED or VELLOX_TLS_TIMED_OUT
// (timeout_ms without progress).
typedef long (*vellox_tls_write_fn)(vellox_tls_connection* connection, const char* data, size_t length, int timeout_ms,
                                    char* error, size_t error_size);
// Reads up to `capacity` bytes: the count read, 0 when the server closed the connection,
// else VELLOX_TLS_FAILED or VELLOX_TLS_TIMED_OUT (timeout_ms without a byte).
typedef long (*vellox_tls_read_fn)(vellox_tls_connection* connection, char* buffer, size_t capacity, int timeout_ms,
                                   char* error, size_t error_size);
// Closes the connection and frees it; NULL is ignored.
typedef void (*vellox_tls_close_fn)(vellox_tls_connection* connection);

#ifdef __cplusplus
}
#endif
