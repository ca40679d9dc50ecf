#pragma once
// The CSV reports and logs: for every report operation its columns, its rows, the query
// parameters that filter them and the name its file is offered under.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "demo/api_routes.h"
#include "demo/query_values.h"
#include "demo/record_store.h"

namespace vellox::demo {

struct ReportTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::string file_name;  // the name the download is offered under
};

// Whether a report layout exists for the operation.
bool has_report_layout(std::string_view operation_id);

// The report or log of the route, with the query's filters applied. `object_key` is the
// backup or recovery whose log is asked for (empty for the others). Throws
// std::logic_error for an operation without a report layout.
ReportTable build_report(const Route& route, RecordStore& store, const QueryValues& query,
                         const std::string& object_key, std::time_t now);

}  // namespace vellox::demo
