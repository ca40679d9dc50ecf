#pragma once
// Writes a file answer into the working directory as a whole or not at all.
#include <string>
#include <string_view>

namespace request {

// Throws the std::runtime_error "Cannot save the attachment as 'NAME': REASON".
[[noreturn]] void fail_attachment(std::string_view name, std::string_view reason);

// Puts `body` into the file `name` of the working directory, replacing a regular file of
// that name. The bytes go to a new hidden file in the same directory first, which takes
// the name only once every byte is written, flushed and closed; so a failure part way
// (full disk, file-size limit) leaves an existing file as it was, and the partial copy is
// removed. A replaced file keeps its read and write permissions; a new one is made as the
// umask allows.
//
// Refused, with nothing written: a symbolic link at the name (it is never followed, not
// even when one appears while the body is written), a directory or any other file that is
// not a regular one, and a file this process may not write. Every failure throws through
// fail_attachment.
void write_attachment_file(const std::string& name, std::string_view body);

}  // namespace request
