// The layout of one command: its name, help line, description and option groups.
#include "src/catalogue/command_layout.h"

#include <algorithm>

#include "generated/hand_written_runtime/catalogue.h"
#include "src/catalogue/catalogue_constants.h"
#include "src/catalogue/colors.h"
#include "src/catalogue/option_token.h"

namespace catalogue {

// These are full operation names, postfix included, compared whole: "backups_list_logs" alone
// would not match.
const std::array<std::string_view, 10> API_METHODS_WITH_MEDIA_TYPE_CSV{
    "reports_audit_list_with_http_info",
    "reports_backups_list_with_http_info",
    "reports_protected_resources_list_with_http_info",
    "reports_snapshots_list_with_http_info",
    "reports_usage_anonymized_list_with_http_info",
    "reports_usage_list_with_http_info",
    "backups_list_logs_with_http_info",
    "recoveries_list_logs_with_http_info",
    "settings_cleanup_list_logs_with_http_info",
    "settings_tagscan_list_logs_with_http_info",
};

// A linear search over the ten names, with exact, case-sensitive comparison.
bool has_media_type_csv(std::string_view operation_name) {
  return std::find(API_METHODS_WITH_MEDIA_TYPE_CSV.begin(), API_METHODS_WITH_MEDIA_TYPE_CSV.end(), operation_name) !=
         API_METHODS_WITH_MEDIA_TYPE_CSV.end();
}

namespace {

constexpr std::string_view TITLE_CONNECTION_ARGUMENTS = "Connection Arguments";
constexpr std::string_view TITLE_API_ARGUMENTS = "API Arguments";
constexpr std::string_view TITLE_AUTHENTICATION_ARGUMENTS = "Authentication Arguments";
constexpr std::string_view TITLE_QUERY_ARGUMENTS = "Query Arguments";
constexpr std::string_view TITLE_BODY_ARGUMENTS = "Body Arguments";

// Each name is both the source of the option's token and its dest, so the parsed value is found
// under this exact name.
constexpr std::string_view ARG_HOST = "host";
constexpr std::string_view ARG_SKIP_SSL_VERIFICATION = "skip_ssl_verification";
constexpr std::string_view ARG_REQUEST_TIMEOUT = "request_timeout";
constexpr std::string_view ARG_API_VERSION = "api_version";
constexpr std::string_view ARG_MEDIA_TYPE = "media_type";
constexpr std::string_view ARG_ACCESS_TOKEN = "access_token";

constexpr std::string_view HELP_HOST = "HOST of the RESTful API server.";
constexpr std::string_view HELP_SKIP_SSL_VERIFICATION = "If set, skip server side SSL certificate verification.";
// The placeholders in these texts are filled once by replaced, through FixedHelpTexts.
constexpr std::string_view HELP_REQUEST_TIMEOUT = "Timeout in seconds for API request (default: {timeout} seconds).";
constexpr std::string_view HELP_API_VERSION = "API version to be used (default: {}).";
constexpr std::string_view HELP_MEDIA_TYPE = "Media type for the response (default: {}).";
constexpr std::string_view HELP_ACCESS_TOKEN = "Access Token to authenticate with the Vellox server.";

// Only the first occurrence of field is replaced; when field is absent, the text comes back
// unchanged. "{timeout}" with "60" gives "...(default: 60 seconds).".
std::string replaced(std::string_view text, std::string_view field, std::string_view value) {
  std::string out(text);
  const std::size_t at = out.find(field);
  if (at != std::string::npos) out.replace(at, field.size(), value);
  return out;
}

// The help texts that every command repeats, filled in once per process.
struct FixedHelpTexts {
  // The default member initializers run only when fixed_help_texts first builds its function-local
  // static; every later command reuses the same strings.
  std::string request_timeout =
      replaced(HELP_REQUEST_TIMEOUT, "{timeout}", std::to_string(DEFAULT_ARGUMENT_VALUE_TIMEOUT));
  std::string api_version = replaced(HELP_API_VERSION, "{}", vellox::api::API_VERSION);
  std::string media_type_json = replaced(HELP_MEDIA_TYPE, "{}", ARGUMENT_VALUE_MEDIA_TYPE_JSON);
  std::string media_type_csv = replaced(HELP_MEDIA_TYPE, "{}", ARGUMENT_VALUE_MEDIA_TYPE_CSV);
};

const FixedHelpTexts& fixed_help_texts() {
  static const FixedHelpTexts texts;
  return texts;
}

// Every option made here has dest equal to its name and no default; required is false unless the
// caller asks for it.
cli::OptionSettings option(std::string_view name, std::string help, bool required = false) {
  cli::OptionSettings spec;
  spec.tokens.push_back(generate_argument(name));
  spec.dest = name;
  spec.required = required;
  spec.help = std::move(help);
  return spec;
}

// One option per argument, in list order, with no default.
void populate_argument_group(const std::vector<Argument>& arguments_list, cli::Group& group) {
  for (const Argument& argument : arguments_list) {
    cli::OptionSettings spec = option(argument.name(), argument.description(), argument.required());
    // Any value in nargs turns on zero_or_more, so only its presence counts, not its text.
    spec.zero_or_more = argument.nargs().has_value();
    group.add(std::move(spec));
  }
}

}  // namespace

void add_connection_arguments(cli::Parser& parent_parser) {
  // The title is coloured when the group is added, so g_enable_colors must already be set before
  // the parsers are built.
  cli::Group& group = parent_parser.add_group(colors::color_message(TITLE_CONNECTION_ARGUMENTS, colors::GREEN));
  group.add(option(ARG_HOST, std::string(HELP_HOST), true));
  cli::OptionSettings skip = option(ARG_SKIP_SSL_VERIFICATION, std::string(HELP_SKIP_SSL_VERIFICATION));
  // A store-true flag with an explicit false default, so the value is false rather than absent
  // when the flag is not given.
  skip.kind = cli::Kind::StoreTrue;
  skip.default_value = false;
  group.add(std::move(skip));
  cli::OptionSettings timeout = option(ARG_REQUEST_TIMEOUT, fixed_help_texts().request_timeout);
  // The default is kept as the number 60, not as text.
  timeout.default_value = DEFAULT_ARGUMENT_VALUE_TIMEOUT;
  group.add(std::move(timeout));
}

void add_api_arguments(cli::Parser& parent_parser, std::string_view api_method_name) {
  cli::Group& group = parent_parser.add_group(colors::color_message(TITLE_API_ARGUMENTS, colors::MAGENTA));
  cli::OptionSettings version = option(ARG_API_VERSION, fixed_help_texts().api_version);
  // The default is a string copy of API_VERSION, the same value the help text names.
  version.default_value = std::string(vellox::api::API_VERSION);
  group.add(std::move(version));
  // Only the help text differs per operation: the option gets no default_value, so the CSV or JSON
  // default named in the help is not set here.
  group.add(option(ARG_MEDIA_TYPE, has_media_type_csv(api_method_name) ? fixed_help_texts().media_type_csv
                                                                       : fixed_help_texts().media_type_json));
}

void add_authentication_arguments(cli::Parser& parent_parser) {
  cli::Group& group = parent_parser.add_group(colors::color_message(TITLE_AUTHENTICATION_ARGUMENTS, colors::GREEN));
  // The token is required, so parsing fails for an authenticated command when it is missing.
  group.add(option(ARG_ACCESS_TOKEN, std::string(HELP_ACCESS_TOKEN), true));
}

std::string command_name_of(std::string_view api_method_name) {
  std::string command_name(api_method_name);
  // After each cut the search resumes at the cut position, so "x_with_http_info_with_http_info"
  // loses both postfixes and becomes "x".
  for (std::size_t at = command_name.find(FUNCTION_NAME_POSTFIX); at != std::string::npos;
       at = command_name.find(FUNCTION_NAME_POSTFIX, at)) {
    command_name.erase(at, FUNCTION_NAME_POSTFIX.size());
  }
  return command_name;
}

void add_argument_groups(cli::Parser& command_parser, const ArgumentsRecord& arguments_dict) {
  // Each group is added only when it has arguments, query before body, so help shows the query
  // group first and never prints an empty title.
  if (!arguments_dict.query_arguments.empty()) {
    populate_argument_group(arguments_dict.query_arguments,
                            command_parser.add_group(colors::color_message(TITLE_QUERY_ARGUMENTS, colors::MAGENTA)));
  }
  if (!arguments_dict.body_arguments.empty()) {
    populate_argument_group(arguments_dict.body_arguments,
                            command_parser.add_group(colors::color_message(TITLE_BODY_ARGUMENTS, colors::MAGENTA)));
  }
}

}  // namespace catalogue
