/*
 * Turns lists of cells into CSV records; csv_document writes the header and then each row through
 * csv_line.
 */
#include "demo/csv_text.h"

namespace vellox::demo {

std::string csv_line(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& cell = cells[i];
    // Cells without a comma, quote, CR or LF are written bare. Others are wrapped in quotes with
    // each inner quote doubled, so a"b becomes "a""b".
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
      out += cell;
      continue;
    }
    out += '"';
    for (char c : cell) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

std::string csv_document(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
  std::string out = csv_line(header);
  for (const auto& row : rows) out += csv_line(row);
  return out;
}

}  // namespace vellox::demo
