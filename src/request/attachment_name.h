#pragma once
// Which names a file answer may be saved under: never one of the program's own files,
// never a hidden one, never one that is no name of a file.
#include <optional>
#include <string_view>

namespace request {

// Whether `name` is, letter case aside, the program itself, its configuration file, its
// log file or a numbered copy of the log ("vellox_api_client.log.N" for any number N).
// Case is ignored because a file system that folds case would open any spelling of them.
bool is_program_file_name(std::string_view name);

// Why the cleaned attachment name `name` is refused, or nothing when a file may be saved
// under it. Refused: the empty name; names that begin with a dot (".", "..", and hidden
// files such as ".bashrc" or ".netrc", which shells and other programs read); names
// holding a NUL byte; the program's own files.
std::optional<std::string_view> attachment_name_refusal(std::string_view name);

}  // namespace request
