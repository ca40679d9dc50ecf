#pragma once
// CSV text as the reports are downloaded: CRLF line ends, cells with a comma, a quote or
// a line break quoted, quotes doubled.
#include <string>
#include <vector>

namespace vellox::demo {

// One CSV record with its CRLF line end.
std::string csv_line(const std::vector<std::string>& cells);

// The header line and every row.
std::string csv_document(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

}  // namespace vellox::demo
