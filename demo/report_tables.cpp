/*
 * Maps each report or log operation to a fixed layout: its column names, the RowMaker that builds
 * its rows from the store, the query parameters that filter them and the download name.
 * build_report looks up the layout by operation id and makes all rows. It then drops every row
 * that fails any filter whose parameter the query carries, so the filters combine as an AND.
 * Filters address cells by column index, so each index must match that column's position in the
 * row maker's output. The file name gets today's date and the object key.
 */
#include "demo/report_tables.h"

#include <algorithm>
#include <stdexcept>

#include "demo/report_rows.h"
#include "demo/time_text.h"

namespace vellox::demo {
namespace {

// How a query parameter narrows the rows, by the text of one column.
enum class FilterRule {
  from_date,       // the cell's day (its first ten characters) is not before the value
  until_date,      // the cell's day is not after the value
  equals,          // the cell is the value
  equals_flag,     // the cell is the value read as a boolean word
  level_at_least,  // the cell's log level is the value's or more severe
  not_before,      // the cell (a timestamp) is not before the value
};

// Ties a query parameter to the cell it tests; column indexes each row, so it must stay below the
// row's size.
struct RowFilter {
  std::string_view parameter;
  std::size_t column;
  FilterRule rule;
};

struct ReportLayout {
  std::string_view operation_id;
  std::vector<std::string> columns;
  RowMaker rows;
  std::vector<RowFilter> filters;
  std::string_view file_name;  // "{date}" stands for today's date, "{key}" for the object's key
};

// Shared by all four log layouts, whose rows from log_rows are time, level, message.
const std::vector<std::string> kLogColumns{"time", "level", "message"};

// start_date and end_date on the same column give a day range inclusive at both ends.
std::vector<RowFilter> date_filters(std::size_t column) {
  return {{"start_date", column, FilterRule::from_date}, {"end_date", column, FilterRule::until_date}};
}

// level tests column 1 and since tests column 0 of a log row.
const std::vector<RowFilter> kLogFilters{{"level", 1, FilterRule::level_at_least},
                                         {"since", 0, FilterRule::not_before}};

// Appends the second list after the first, and the filters run in that order.
std::vector<RowFilter> joined(std::vector<RowFilter> first, const std::vector<RowFilter>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Built once, on the first call, as a function-local static. Operation ids must be unique in this
// list, because layout_of returns the first match.
const std::vector<ReportLayout>& report_layouts() {
  static const std::vector<ReportLayout> layouts{
      {"reports_audit_list",
       {"time", "username", "action", "object", "detail"},
       audit_rows,
       joined(date_filters(0), {{"username", 1, FilterRule::equals}, {"action", 2, FilterRule::equals}}),
       "audit_report_{date}.csv"},
      {"reports_backups_list",
       {"backup_id", "policy_id", "policy", "status", "trigger", "started_at", "finished_at", "snapshots", "size_gb"},
       backup_rows,
       joined(date_filters(5), {{"policy_id", 1, FilterRule::equals}, {"status", 3, FilterRule::equals}}),
       "backups_report_{date}.csv"},
      {"reports_protected_resources_list",
       {"resource_id", "resource_type", "account_id", "protected", "paused", "excluded", "reason"},
       protected_resource_rows,
       {{"account_id", 2, FilterRule::equals}, {"protected", 3, FilterRule::equals_flag}},
       "protected_resources_report_{date}.csv"},
      {"reports_snapshots_list",
       {"snapshot_id", "backup_id", "account_id", "region", "resource_type", "status", "created_at"},
       snapshot_rows,
       joined(date_filters(6), {{"account_id", 2, FilterRule::equals}, {"region", 3, FilterRule::equals}}),
       "snapshots_report_{date}.csv"},
      {"reports_usage_list",
       {"date", "account", "protected_resources", "snapshots", "storage_gb", "estimated_cost_usd"},
       usage_rows,
       date_filters(0),
       "usage_report_{date}.csv"},
      {"reports_usage_anonymized_list",
       {"date", "account", "protected_resources", "snapshots", "storage_gb"},
       anonymized_usage_rows,
       date_filters(0),
       "usage_anonymized_report_{date}.csv"},
      {"backups_list_logs", kLogColumns,
       log_rows({{"info", "Backup {key} queued"},
                 {"debug", "Worker eu-central-1-a picked up the job"},
                 {"info", "Creating snapshots of 6 resources"},
                 {"warning", "Snapshot of vol-0c3e7a91d2b45f806 is slow; AWS reports pending 40%"},
                 {"info", "Backup {key} finished"}},
                7200),
       kLogFilters, "backup_{key}_logs.csv"},
      {"recoveries_list_logs", kLogColumns,
       log_rows({{"info", "Recovery {key} queued"},
                 {"debug", "Worker eu-central-1-a picked up the job"},
                 {"info", "Creating volume from snapshot"},
                 {"warning", "Instance type m5.large is not offered in eu-central-1c; using 1a"},
                 {"info", "Recovery {key} finished"}},
                7200),
       kLogFilters, "recovery_{key}_logs.csv"},
      {"settings_cleanup_list_logs", kLogColumns,
       log_rows({{"info", "Clean-up started"},
                 {"debug", "Scanning 3 accounts for orphaned snapshots"},
                 {"info", "Deleted 12 expired snapshots, freed 184.2 GB"},
                 {"info", "Clean-up finished"}},
                3600),
       kLogFilters, "cleanup_logs_{date}.csv"},
      {"settings_tagscan_list_logs", kLogColumns,
       log_rows({{"info", "Tag scan started"},
                 {"debug", "Found tag vellox-policy on 7 resources"},
                 {"warning", "Tag value \"nightly-old\" names no policy; 1 resource skipped"},
                 {"info", "Tag scan finished"}},
                3600),
       kLogFilters, "tagscan_logs_{date}.csv"},
  };
  return layouts;
}

// Linear scan over the layouts; nullptr for an unknown operation.
const ReportLayout* layout_of(std::string_view operation_id) {
  for (const ReportLayout& layout : report_layouts()) {
    if (layout.operation_id == operation_id) return &layout;
  }
  return nullptr;
}

// Unknown levels rank 0, like "debug". So level=verbose keeps every row, and a cell with an
// unknown level passes only a debug threshold.
int level_rank(const std::string& level) {
  static const std::vector<std::string> order{"debug", "info", "warning", "error"};
  const auto found = std::find(order.begin(), order.end(), level);
  return found == order.end() ? 0 : static_cast<int>(found - order.begin());
}

// Whether the row's cell passes the filter with the query's value.
bool passes(const std::string& cell, FilterRule rule, const std::string& value) {
  switch (rule) {
    case FilterRule::from_date:
      // A timestamp cell is cut to its first ten characters and compared as text with the value.
      // This orders YYYY-MM-DD days correctly and includes the whole boundary day.
      return cell.substr(0, 10) >= value;
    case FilterRule::until_date:
      return cell.substr(0, 10) <= value;
    case FilterRule::equals:
      return cell == value;
    case FilterRule::equals_flag:
      // The query value passes through canonical_boolean before the comparison with the cell.
      return cell == canonical_boolean(value);
    case FilterRule::level_at_least:
      // level=warning keeps rows of rank 2 and 3 (warning, error) and drops debug and info.
      return level_rank(cell) >= level_rank(value);
    case FilterRule::not_before:
      // The whole timestamp is compared as text, so since only orders correctly when it is written
      // in the cells' format.
      return cell >= value;
  }
  // Reached only for a value outside the enumerators; such a filter keeps the row.
  return true;
}

// Replaces only the first occurrence; each pattern here holds each placeholder at most once.
void replace_placeholder(std::string& text, std::string_view holder, const std::string& value) {
  if (const std::size_t at = text.find(holder); at != std::string::npos) text.replace(at, holder.size(), value);
}

// "backup_{key}_logs.csv" with key 42 gives "backup_42_logs.csv"; a pattern without {key} ignores
// the key.
std::string file_name(std::string_view pattern, const std::string& today, const std::string& object_key) {
  std::string name(pattern);
  replace_placeholder(name, "{date}", today);
  replace_placeholder(name, "{key}", object_key);
  return name;
}

}  // namespace

bool has_report_layout(std::string_view operation_id) { return layout_of(operation_id) != nullptr; }

ReportTable build_report(const Route& route, RecordStore& store, const QueryValues& query,
                         const std::string& object_key, std::time_t now) {
  const ReportLayout* layout = layout_of(route.operation->operation_id);
  if (layout == nullptr) {
    // Callers can avoid this by asking has_report_layout first.
    throw std::logic_error("The demo server has no report layout for " + std::string(route.operation->operation_id));
  }
  ReportTable table;
  table.columns = layout->columns;
  // ReportInput holds references to store and object_key, which outlive this call; rows are made
  // in full before any filtering.
  table.rows = layout->rows(ReportInput{store, object_key, now});
  for (const RowFilter& filter : layout->filters) {
    // Only the first value of a repeated parameter counts, and an absent parameter skips its
    // filter entirely.
    const auto value = first_value(query, std::string(filter.parameter));
    if (!value) continue;
    // Removes in place the rows whose cell fails, keeping the remaining rows in order.
    std::erase_if(table.rows, [&](const std::vector<std::string>& row) {
      return !passes(row[filter.column], filter.rule, *value);
    });
  }
  table.file_name = file_name(layout->file_name, iso_date(now), object_key);
  return table;
}

}  // namespace vellox::demo
