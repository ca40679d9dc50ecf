/*
 * Texts and option names that the command-line frame uses for its parser description, its help and
 * colour options, and its section titles.
 */
#pragma once
// Names and texts of the command-line frame.
#include <string_view>

#include "src/common/program_files.h"

namespace run {

using vellox::DEFAULT_NAME_APP;
// The braces mark the place where the API version goes.
inline constexpr std::string_view MAIN_PARSER_DESCRIPTION = "Corvane command line client (API version {})";
// Option names are given without dashes; generate_argument makes the token from each, and
// configure_defaults looks for the colour pair's tokens to turn colours on.
inline constexpr std::string_view ARG_HELP_SHORT = "h";
inline constexpr std::string_view ARG_HELP_LONG = "help";
inline constexpr std::string_view ARG_COLOR_SHORT = "c";
inline constexpr std::string_view ARG_COLOR_LONG = "color";
inline constexpr std::string_view TITLE_OPTIONAL_ARGUMENTS = "Optional Arguments";
inline constexpr std::string_view TITLE_API_COMMANDS = "API commands";
inline constexpr std::string_view COMMAND_PLACEHOLDER = "<COMMAND>";
inline constexpr std::string_view HELP_COLOR =
    "If set, print output with colors (only applicable for ANSI/VT100 terminals and terminal emulators).";
inline constexpr std::string_view HELP_HELP = "Show this help message and exit.";

}  // namespace run
