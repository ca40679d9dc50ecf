/*
 * Builds the lasting state in member declaration order, so routes and generator exist before the
 * store that refers to them.
 */
#include "demo/handlers/server_state.h"

#include <utility>

#include "generated/hand_written_runtime/catalogue.h"

namespace vellox::demo {

ServerState::ServerState(DemoSettings settings_in, const json::Value& seed, std::time_t start_in)
    : settings(std::move(settings_in)),
      generator(start_in),
      routes(api::api()),
      store(routes, seed, generator),
      start(start_in) {}

}  // namespace vellox::demo
