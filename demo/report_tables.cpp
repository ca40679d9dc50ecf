#include "report_tables.h"

#include <algorithm>

#include "time_text.h"

namespace vellox::demo {
namespace {

std::optional<std::string> single(const QueryValues& query, const std::string& name) {
  const auto found = query.find(name);
  if (found == query.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::string text_of(const json::Value* value) {
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return value->as_string();
  if (value->is_integer()) return value->integer_digits();
  if (value->is_bool()) return value->as_bool() ? "true" : "false";
  if (value->is_double()) {
    std::string text = std::to_string(value->as_double());
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return {};
}

std::string field(const json::Value& record, const char* name) { return text_of(record.find(name)); }

std::string gigabytes(const std::string& bytes) {
  if (bytes.empty()) return "0";
  const double value = std::stod(bytes) / 1073741824.0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// Keeps rows whose date column lies within start_date and end_date (both inclusive).
void filter_dates(std::vector<std::vector<std::string>>& rows, std::size_t column, const QueryValues& query) {
  const auto start = single(query, "start_date");
  const auto end = single(query, "end_date");
  std::erase_if(rows, [&](const std::vector<std::string>& row) {
    const std::string day = row[column].substr(0, 10);
    return (start && day < *start) || (end && day > *end);
  });
}

int level_rank(const std::string& level) {
  static const std::vector<std::string> order{"debug", "info", "warning", "error"};
  const auto found = std::find(order.begin(), order.end(), level);
  return found == order.end() ? 0 : static_cast<int>(found - order.begin());
}

ReportTable log_table(const std::vector<std::pair<std::string, std::string>>& lines, std::time_t start,
                      const QueryValues& query) {
  ReportTable table;
  table.columns = {"time", "level", "message"};
  long offset = 0;
  for (const auto& [level, message] : lines) {
    table.rows.push_back({iso_timestamp(start + offset), level, message});
    offset += 17;
  }
  if (const auto minimum = single(query, "level")) {
    std::erase_if(table.rows, [&](const auto& row) { return level_rank(row[1]) < level_rank(*minimum); });
  }
  if (const auto since = single(query, "since")) {
    std::erase_if(table.rows, [&](const auto& row) { return row[0] < *since; });
  }
  return table;
}

}  // namespace

std::string csv_line(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& cell = cells[i];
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

std::string csv_text(const ReportTable& table) {
  std::string out = csv_line(table.columns);
  for (const auto& row : table.rows) out += csv_line(row);
  return out;
}

ReportTable build_report(const Route& route, RecordStore& store, const QueryValues& query,
                         const std::string& object_key, std::time_t now) {
  const std::string& id = std::string(route.operation->operation_id);
  const std::string today = iso_date(now);
  ReportTable table;

  if (id == "reports_audit_list") {
    table.columns = {"time", "username", "action", "object", "detail"};
    for (const AuditEntry& entry : store.audit()) {
      table.rows.push_back({entry.time, entry.user, entry.action, entry.object, entry.detail});
    }
    filter_dates(table.rows, 0, query);
    if (const auto user = single(query, "username")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[1] != *user; });
    }
    if (const auto action = single(query, "action")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[2] != *action; });
    }
    table.file_name = "audit_report_" + today + ".csv";
  } else if (id == "reports_backups_list") {
    table.columns = {"backup_id", "policy_id", "policy", "status", "trigger", "started_at", "finished_at",
                     "snapshots", "size_gb"};
    if (Collection* backups = store.collection("backups")) {
      for (const json::Value& backup : backups->records) {
        table.rows.push_back({field(backup, "id"), field(backup, "policy_id"), field(backup, "policy_name"),
                              field(backup, "status"), field(backup, "trigger"), field(backup, "started_at"),
                              field(backup, "finished_at"), field(backup, "snapshot_count"),
                              gigabytes(field(backup, "total_size_bytes"))});
      }
    }
    filter_dates(table.rows, 5, query);
    if (const auto policy = single(query, "policy_id")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[1] != *policy; });
    }
    if (const auto status = single(query, "status")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[3] != *status; });
    }
    table.file_name = "backups_report_" + today + ".csv";
  } else if (id == "reports_protected_resources_list") {
    table.columns = {"resource_id", "resource_type", "account_id", "protected", "paused", "excluded", "reason"};
    if (Collection* resources = store.collection("resource_control")) {
      for (const json::Value& resource : resources->records) {
        const bool excluded = field(resource, "excluded") == "true";
        table.rows.push_back({field(resource, "resource_id"), field(resource, "resource_type"),
                              field(resource, "account_id"), excluded ? "false" : "true", field(resource, "paused"),
                              field(resource, "excluded"), field(resource, "reason")});
      }
    }
    if (const auto account = single(query, "account_id")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[2] != *account; });
    }
    if (const auto wanted = single(query, "protected")) {
      const std::string flag = (*wanted == "true" || *wanted == "True" || *wanted == "1") ? "true" : "false";
      std::erase_if(table.rows, [&](const auto& row) { return row[3] != flag; });
    }
    table.file_name = "protected_resources_report_" + today + ".csv";
  } else if (id == "reports_snapshots_list") {
    table.columns = {"snapshot_id", "backup_id", "account_id", "region", "resource_type", "status", "created_at"};
    if (Collection* backups = store.collection("backups")) {
      for (const json::Value& backup : backups->records) {
        const std::string backup_id = field(backup, "id");
        for (int i = 0; i < 2; ++i) {
          table.rows.push_back({ValueGenerator::hex_id("snap-", std::stoll(backup_id) * 10 + i, "snapshot_id"),
                                backup_id, "1", i == 0 ? "eu-central-1" : "eu-west-1",
                                i == 0 ? "ebs_volume" : "ec2_instance", "available", field(backup, "started_at")});
        }
      }
    }
    filter_dates(table.rows, 6, query);
    if (const auto account = single(query, "account_id")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[2] != *account; });
    }
    if (const auto region = single(query, "region")) {
      std::erase_if(table.rows, [&](const auto& row) { return row[3] != *region; });
    }
    table.file_name = "snapshots_report_" + today + ".csv";
  } else if (id == "reports_usage_list" || id == "reports_usage_anonymized_list") {
    const bool anonymized = id == "reports_usage_anonymized_list";
    table.columns = {"date", "account", "protected_resources", "snapshots", "storage_gb"};
    if (!anonymized) table.columns.push_back("estimated_cost_usd");
    if (Collection* accounts = store.collection("accounts")) {
      for (int day = 2; day >= 0; --day) {
        for (const json::Value& account : accounts->records) {
          const std::string account_id = field(account, "id");
          const long long protected_count = std::stoll("0" + field(account, "protected_resource_count"));
          const long long snapshots = protected_count * 3 + day;
          const double storage = static_cast<double>(protected_count) * 41.5;
          char storage_text[32];
          char cost_text[32];
          std::snprintf(storage_text, sizeof storage_text, "%.1f", storage);
          std::snprintf(cost_text, sizeof cost_text, "%.2f", storage * 0.05 / 30.0);
          std::vector<std::string> row{iso_date(now - 86400L * day),
                                       anonymized ? ValueGenerator::hex_id("acct-", std::stoll(account_id), "usage")
                                                  : field(account, "name"),
                                       std::to_string(protected_count), std::to_string(snapshots), storage_text};
          if (!anonymized) row.push_back(cost_text);
          table.rows.push_back(std::move(row));
        }
      }
    }
    filter_dates(table.rows, 0, query);
    table.file_name = std::string(anonymized ? "usage_anonymized_report_" : "usage_report_") + today + ".csv";
  } else if (id == "backups_list_logs" || id == "recoveries_list_logs") {
    const bool backup = id == "backups_list_logs";
    const std::string what = backup ? "Backup " : "Recovery ";
    table = log_table({{"info", what + object_key + " queued"},
                       {"debug", "Worker eu-central-1-a picked up the job"},
                       {"info", backup ? "Creating snapshots of 6 resources" : "Creating volume from snapshot"},
                       {"warning", backup ? "Snapshot of vol-0c3e7a91d2b45f806 is slow; AWS reports pending 40%"
                                          : "Instance type m5.large is not offered in eu-central-1c; using 1a"},
                       {"info", what + object_key + " finished"}},
                      now - 7200, query);
    table.file_name = std::string(backup ? "backup_" : "recovery_") + object_key + "_logs.csv";
  } else {
    const bool cleanup = id == "settings_cleanup_list_logs";
    table = log_table(cleanup ? std::vector<std::pair<std::string, std::string>>{
                                    {"info", "Clean-up started"},
                                    {"debug", "Scanning 3 accounts for orphaned snapshots"},
                                    {"info", "Deleted 12 expired snapshots, freed 184.2 GB"},
                                    {"info", "Clean-up finished"}}
                              : std::vector<std::pair<std::string, std::string>>{
                                    {"info", "Tag scan started"},
                                    {"debug", "Found tag vellox-policy on 7 resources"},
                                    {"warning", "Tag value \"nightly-old\" names no policy; 1 resource skipped"},
                                    {"info", "Tag scan finished"}},
                      now - 3600, query);
    table.file_name = std::string(cleanup ? "cleanup" : "tagscan") + "_logs_" + today + ".csv";
  }
  return table;
}

}  // namespace vellox::demo
