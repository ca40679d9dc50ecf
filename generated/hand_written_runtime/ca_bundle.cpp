#include "generated/hand_written_runtime/ca_bundle.h"

// The PEM file is assembled into the read-only data of this object; its path comes from
// the build (VELLOX_CA_BUNDLE_PATH), which also rebuilds this file when the bundle changes.
#ifndef VELLOX_CA_BUNDLE_PATH
#error "VELLOX_CA_BUNDLE_PATH must name the CA bundle to embed"
#endif

asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl vellox_ca_bundle_begin\n"
    ".type vellox_ca_bundle_begin, @object\n"
    "vellox_ca_bundle_begin:\n"
    ".incbin \"" VELLOX_CA_BUNDLE_PATH
    "\"\n"
    ".globl vellox_ca_bundle_end\n"
    ".type vellox_ca_bundle_end, @object\n"
    "vellox_ca_bundle_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" const char vellox_ca_bundle_begin[];
extern "C" const char vellox_ca_bundle_end[];

namespace vellox::api::http {

std::string_view ca_bundle() {
  return std::string_view(vellox_ca_bundle_begin,
                          static_cast<std::size_t>(vellox_ca_bundle_end - vellox_ca_bundle_begin));
}

}  // namespace vellox::api::http
