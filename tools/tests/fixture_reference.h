/*
 * Builds a fresh three-command reference on each call. Its second command carries shell and roff
 * hazards in its name, help, description and one option, and policies_list covers required values,
 * choices and a zero-or-more list. flag and valued fill option entries without and with a value,
 * and optional_arguments supplies the -c/--color and -h/--help group used at top level and in
 * every command. Tests index this reference by position, so commands[1] and its groups[1] must
 * stay the hostile command and its option group.
 */
#pragma once
// A small command set with the texts that break careless quoting: quotes of both kinds, "$",
// backticks, backslashes, a command substitution that would leave a file behind, and lines
// that roff would read as requests.
#include "tools/command_reference.h"

namespace tools::test {

// The file that a command substitution from the fixture would create in the working folder.
inline constexpr const char* SUBSTITUTION_WITNESS = "substituted";

// Only tokens and help are set. Every other field keeps OptionEntry's defaults, unlike valued,
// which sets takes_value.
inline OptionEntry flag(std::vector<std::string> tokens, std::string help) {
  OptionEntry option;
  option.tokens = std::move(tokens);
  option.help = std::move(help);
  return option;
}

// The token is the option's single spelling. The completion tests expect the given choices to be
// offered as its values, and zero_or_more is set for a list option such as --ids.
inline OptionEntry valued(std::string token, std::string placeholder, std::string help, bool required = false,
                          std::vector<std::string> choices = {}, bool zero_or_more = false) {
  OptionEntry option;
  option.tokens = {std::move(token)};
  option.placeholder = std::move(placeholder);
  option.help = std::move(help);
  option.takes_value = true;
  option.required = required;
  option.choices = std::move(choices);
  option.zero_or_more = zero_or_more;
  return option;
}

inline GroupEntry optional_arguments() {
  return {"Optional Arguments",
          {flag({"-c", "--color"}, "If set, print output with colors."),
           flag({"-h", "--help"}, "Show this help message and exit.")}};
}

inline CommandReference fixture_reference() {
  CommandReference reference;
  // The program name is what the completion scripts register and what the tests type as the first
  // word.
  reference.program = "vellox_api_client";
  reference.description = "Client of the fixture (API version 9.9)";
  reference.groups = {optional_arguments()};
  reference.commands_title = "API commands";

  CommandEntry list;
  list.name = "policies_list";
  list.help = "List the policies.";
  list.description = "List the policies.";
  list.groups = {optional_arguments(),
                 {"Connection Arguments",
                  {valued("--host", "HOST", "HOST of the RESTful API server.", true),
                   flag({"--skip_ssl_verification"}, "If set, skip verification.")}},
                 {"Authentication Arguments", {valued("--access_token", "ACCESS_TOKEN", "Access Token.", true)}},
                 {"Query Arguments",
                  {valued("--status", "STATUS", ".TH looks like a request\n'so does this\nback\\slash -- dashes", false,
                          {"ok", "it's", "$(touch substituted)", "-name"}),
                   valued("--ids", "[IDS ...]", "Ids, zero or more.", false, {}, true)}}};

  // Running any of these texts as shell code would create the witness file that TearDown checks
  // for.
  CommandEntry odd;
  odd.name = "odd'name$(touch substituted)`touch substituted`";
  odd.help = "Say \"hi\" with $HOME and `touch substituted` \\ done";
  // The description mixes multi-byte UTF-8 with a second line beginning ".so", which roff would
  // read as a request.
  odd.description = "Caf\xc3\xa9 \xe2\x80\x94 a description.\n.so /etc/passwd";
  odd.groups = {optional_arguments(), {"Body Arguments", {valued("--name'$(touch substituted)", "NAME", "A name.")}}};

  // token_create has no authentication group and no description, and the fish and manual page
  // tests check that --access_token does not appear for it.
  CommandEntry token;
  token.name = "token_create";
  token.help = "Create a token.";
  token.groups = {optional_arguments(),
                  {"Connection Arguments", {valued("--host", "HOST", "HOST of the RESTful API server.", true)}},
                  {"Body Arguments",
                   {valued("--username", "USERNAME", "The user."), valued("--password", "PASSWORD", "The password.")}}};

  reference.commands = {list, odd, token};
  return reference;
}

}  // namespace tools::test
