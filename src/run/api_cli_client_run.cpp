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
#include "src/text/chunked_output.h"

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

namespace {

// Writes to standard error as the pieces come; a failed write drops the rest.
vellox::text::ChunkedOutput::Receiver to_standard_error() {
  return [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stderr); };
}

}  // namespace

void ApiCliClient::output_and_exit(const outcome::OutcomeRecord& record, std::string_view color) const {
  const int status = record.status;
  // A record without a JSON form is written in its plain rendering instead.
  const bool as_json = outcome::has_json_form(record);
  LOG_STREAMED(::logging::Level::Info, "Response: %s",
               [&record](vellox::text::ChunkedOutput& out) { outcome::write_plain_masked(out, record); });
  LOG_INFO("*** CLI::End ***");
  // The record goes to standard error piece by piece, coloured as color_message colours it.
  const bool colored = colors::g_enable_colors && !color.empty();
  vellox::text::ChunkedOutput out(to_standard_error());
  if (colored) out.append(color);
  if (as_json) {
    outcome::write_json(out, record);
  } else {
    outcome::write_plain(out, record);
  }
  if (colored) out.append(colors::NO_COLOR);
  out.flush();
  std::fflush(stderr);
  std::fflush(stdout);
  std::exit(exit_status_for(status));
}

}  // namespace run
