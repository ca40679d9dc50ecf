#pragma once
// The rows of the reports and logs, made from the store: one maker per source.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "demo/record_store.h"

namespace vellox::demo {

using ReportRows = std::vector<std::vector<std::string>>;

struct ReportInput {
  RecordStore& store;
  const std::string& object_key;  // the backup or recovery whose log is asked for; empty otherwise
  std::time_t now;
};

using RowMaker = std::function<ReportRows(const ReportInput&)>;

// time, username, action, object, detail: the audit trail.
ReportRows audit_rows(const ReportInput& input);

// backup_id, policy_id, policy, status, trigger, started_at, finished_at, snapshots, size_gb.
ReportRows backup_rows(const ReportInput& input);

// resource_id, resource_type, account_id, protected, paused, excluded, reason.
ReportRows protected_resource_rows(const ReportInput& input);

// snapshot_id, backup_id, account_id, region, resource_type, status, created_at: two per backup.
ReportRows snapshot_rows(const ReportInput& input);

// date, account, protected_resources, snapshots, storage_gb, estimated_cost_usd: each
// account on each of the last three days.
ReportRows usage_rows(const ReportInput& input);

// The same without the cost, accounts named by an opaque identifier.
ReportRows anonymized_usage_rows(const ReportInput& input);

struct LogLine {
  std::string level;    // "debug", "info", "warning" or "error"
  std::string message;  // "{key}" stands for the object's key
};

// time, level, message: the lines 17 seconds apart, the first `age_seconds` before now.
RowMaker log_rows(std::vector<LogLine> lines, long age_seconds);

}  // namespace vellox::demo
