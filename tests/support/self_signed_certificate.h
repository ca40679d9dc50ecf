#pragma once
// A throw-away TLS identity for test servers: the same self-signed identity the demo
// server makes for itself.
#include "demo/tls/self_signed_identity.h"

namespace vellox::test {

using SelfSignedCertificate = vellox::tls::SelfSignedIdentity;

}  // namespace vellox::test
