// The program's entry: opens the log, settles the argument list with the configured
// defaults, builds the command set and runs the chosen command.
#include <csignal>
#include <cstdio>
#include <exception>

#include "src/catalogue/credential_option_names.h"
#include "src/log/argument_masking.h"
#include "src/log/log_file.h"
#include "src/run/api_cli_client.h"
#include "src/run/argument_list.h"
#include "src/run/configuration.h"
#include "src/run/constants.h"
#include "src/run/log_setup.h"

int main(int argc, char** argv) {
  // A file-size limit makes a write fail with EFBIG instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    std::vector<std::string>& arguments = run::argument_list();
    arguments.assign(argv, argv + argc);

    run::init_logger();
    LOG_INFO("*** CLI::Start*** ");
    if (arguments.size() == 1) arguments.push_back(run::generate_argument(run::ARG_HELP_SHORT));

    run::ArgumentsConfiguration configuration;
    configuration.configure_logging(*logging::g_logger);
    configuration.configure_defaults();

    LOG_INFO("Request: %s", masking::masked_argument_list(arguments, catalogue::credential_option_names(),
                                                          configuration.secret_items()));

    run::ApiCliClient client;
    client.invoke();
  } catch (const std::exception& error) {
    // A failure before the command runs leaves no outcome record; say what happened.
    std::fprintf(stderr, "vellox_api_client: error: %s\n", error.what());
    return 1;
  }
}
