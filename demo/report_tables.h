#pragma once
// The rows of the CSV reports and logs, made from the store, and their CSV text.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "api_routes.h"
#include "record_store.h"
#include "schema_checks.h"

namespace vellox::demo {

struct ReportTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::string file_name;  // the name the download is offered under
};

// The report or log of the route, with the query's filters applied. `object_key` is the
// backup or recovery whose log is asked for (empty for the others).
ReportTable build_report(const Route& route, RecordStore& store, const QueryValues& query,
                         const std::string& object_key, std::time_t now);

// One CSV record with its CRLF line end; cells with a comma, a quote or a line break are
// quoted, quotes doubled.
std::string csv_line(const std::vector<std::string>& cells);

// The header line and every row.
std::string csv_text(const ReportTable& table);

}  // namespace vellox::demo
