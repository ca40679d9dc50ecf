#pragma once
// VELLOX_CA_BUNDLE: the path of a PEM file whose CA certificates are trusted in addition to
// the bundle that ships with the program, for servers whose certificate comes from a
// private certificate authority. Verification stays as strict as with the shipped bundle.
#include <cstddef>
#include <optional>
#include <string>

namespace vellox::api::http {

inline constexpr const char* ADDED_CA_BUNDLE_VARIABLE = "VELLOX_CA_BUNDLE";

// A larger file is refused: a CA bundle is some hundreds of kilobytes at most.
inline constexpr std::size_t MAX_ADDED_CA_BUNDLE_BYTES = std::size_t{16} << 20;

// `setting`: the variable's value, nullptr when it is not set. Nothing when it is not set
// or empty; else the PEM text of the file it names. Throws std::runtime_error naming the
// variable and the path (never quoting the file) when the file cannot be read, is not a
// regular file, is larger than MAX_ADDED_CA_BUNDLE_BYTES or holds no certificate.
std::optional<std::string> added_ca_bundle(const char* setting);

// The same for this process's environment.
std::optional<std::string> added_ca_bundle_from_environment();

}  // namespace vellox::api::http
