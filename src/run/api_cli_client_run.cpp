// Running the chosen command and ending the run with its outcome record.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "generated/hand_written_runtime/api_exception.h"
#include "src/catalogue/colors.h"
#include "src/common/failures.h"
#include "src/log/log_file.h"
#include "src/run/api_cli_client.h"
#include "src/run/exit_status.h"
#include "src/run/outcome_rendering.h"

namespace run {

void ApiCliClient::invoke() {
  const outcome::Formatter formatter;
  try {
    const cli::ParseResult parse_result = _parsers_manager->parse_args();
    const Invoker* invoker = std::any_cast<Invoker>(&parse_result.func);
    if (invoker == nullptr) {
      throw std::runtime_error("The command line names no command to run: the parse result holds no 'func'.");
    }
    const outcome::OutcomeRecord record = (*invoker)(parse_result);
    output_and_exit(record, colors::BLUE);
  } catch (const vellox::InvalidValueError& error) {
    output_and_exit(formatter.format_value_error(error), colors::RED);
  } catch (const vellox::api::ApiException& error) {
    output_and_exit(formatter.format_api_exception(error), colors::RED);
  } catch (const std::exception& error) {
    output_and_exit(formatter.format_unknown_exception(error), colors::RED);
  }
}

void ApiCliClient::output_and_exit(const outcome::OutcomeRecord& record, std::string_view color) const {
  const int status = record.status;
  std::string text;
  try {
    text = outcome::has_json_form(record) ? outcome::render_json(record) : outcome::render_plain(record);
  } catch (const std::exception&) {
    // A record without a JSON form is written in its plain rendering instead.
    text = outcome::render_plain(record);
  }
  LOG_INFO("Response: %s", outcome::render_plain_masked(record));
  LOG_INFO("*** CLI::End ***");
  const std::string shown = colors::color_message(text, color);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
  std::fflush(stdout);
  std::exit(exit_status_for(status));
}

}  // namespace run
