/*
 * Turns the store's collections and audit trail into report rows of texts, one function per
 * report, each reading the store afresh on every call. Cells are read as texts through field.
 * Usage and snapshot figures are computed from counts and ids rather than stored. Log rows come
 * from a fixed list of lines, wrapped in a RowMaker that stamps them relative to the input's time.
 */
#include "demo/report_rows.h"

#include <cstdio>
#include <utility>

#include "demo/time_text.h"
#include "demo/value_generator.h"
#include "demo/value_text.h"

namespace vellox::demo {
namespace {

std::string field(const json::Value& record, const char* name) { return text_of(record.find(name)); }

// Bytes as binary gigabytes with one decimal: 2147483648 / 2^30 gives "2.0". An empty text gives
// "0" without parsing.
std::string gigabytes(const std::string& bytes) {
  if (bytes.empty()) return "0";
  const double value = std::stod(bytes) / 1073741824.0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// Rows run oldest day first, day 2, then 1, then 0, each listing every account. For 4 protected
// resources on day 1: snapshots = 4*3+1 = 13, storage = 4*41.5 = 166.0, cost = 166.0*0.05/30 =
// 0.2767, printed "0.28".
ReportRows usage(const ReportInput& input, bool anonymized) {
  ReportRows rows;
  Collection* accounts = input.store.collection("accounts");
  if (accounts == nullptr) return rows;
  for (int day = 2; day >= 0; --day) {
    for (const json::Value& account : accounts->records) {
      const std::string account_id = field(account, "id");
      // The leading "0" makes a missing or empty count read as 0, while "12" becomes "012", still
      // 12.
      const long long protected_count = std::stoll("0" + field(account, "protected_resource_count"));
      const long long snapshots = protected_count * 3 + day;
      const double storage = static_cast<double>(protected_count) * 41.5;
      char storage_text[32];
      char cost_text[32];
      std::snprintf(storage_text, sizeof storage_text, "%.1f", storage);
      std::snprintf(cost_text, sizeof cost_text, "%.2f", storage * 0.05 / 30.0);
      std::vector<std::string> row{
          iso_date(input.now - 86400L * day),
          anonymized ? ValueGenerator::hex_id("acct-", std::stoll(account_id), "usage") : field(account, "name"),
          std::to_string(protected_count), std::to_string(snapshots), storage_text};
      if (!anonymized) row.push_back(cost_text);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string with_key(std::string message, const std::string& key) {
  static constexpr std::string_view kKey = "{key}";
  // The search resumes after the inserted key, so a key that itself contains "{key}" is not
  // replaced again.
  for (std::size_t at = message.find(kKey); at != std::string::npos; at = message.find(kKey, at + key.size())) {
    message.replace(at, kKey.size(), key);
  }
  return message;
}

}  // namespace

ReportRows audit_rows(const ReportInput& input) {
  ReportRows rows;
  for (const AuditEntry& entry : input.store.audit()) {
    rows.push_back({entry.time, entry.user, entry.action, entry.object, entry.detail});
  }
  return rows;
}

ReportRows backup_rows(const ReportInput& input) {
  ReportRows rows;
  if (Collection* backups = input.store.collection("backups")) {
    for (const json::Value& backup : backups->records) {
      rows.push_back({field(backup, "id"), field(backup, "policy_id"), field(backup, "policy_name"),
                      field(backup, "status"), field(backup, "trigger"), field(backup, "started_at"),
                      field(backup, "finished_at"), field(backup, "snapshot_count"),
                      gigabytes(field(backup, "total_size_bytes"))});
    }
  }
  return rows;
}

ReportRows protected_resource_rows(const ReportInput& input) {
  ReportRows rows;
  if (Collection* resources = input.store.collection("resource_control")) {
    for (const json::Value& resource : resources->records) {
      const bool excluded = field(resource, "excluded") == "true";
      // The protected column inverts the excluded text: "false" only when excluded reads "true".
      rows.push_back({field(resource, "resource_id"), field(resource, "resource_type"), field(resource, "account_id"),
                      excluded ? "false" : "true", field(resource, "paused"), field(resource, "excluded"),
                      field(resource, "reason")});
    }
  }
  return rows;
}

ReportRows snapshot_rows(const ReportInput& input) {
  ReportRows rows;
  if (Collection* backups = input.store.collection("backups")) {
    for (const json::Value& backup : backups->records) {
      const std::string backup_id = field(backup, "id");
      // Snapshots are numbered backup id * 10 + i, so backup 7 yields 70 and 71. The first is
      // always eu-central-1 ebs_volume and the second eu-west-1 ec2_instance.
      for (int i = 0; i < 2; ++i) {
        rows.push_back({ValueGenerator::hex_id("snap-", std::stoll(backup_id) * 10 + i, "snapshot_id"), backup_id, "1",
                        i == 0 ? "eu-central-1" : "eu-west-1", i == 0 ? "ebs_volume" : "ec2_instance", "available",
                        field(backup, "started_at")});
      }
    }
  }
  return rows;
}

ReportRows usage_rows(const ReportInput& input) { return usage(input, false); }

ReportRows anonymized_usage_rows(const ReportInput& input) { return usage(input, true); }

RowMaker log_rows(std::vector<LogLine> lines, long age_seconds) {
  // The lambda owns the moved lines for as long as the RowMaker lives, and each call stamps them
  // afresh from input.now.
  return [lines = std::move(lines), age_seconds](const ReportInput& input) {
    ReportRows rows;
    const std::time_t start = input.now - age_seconds;
    long offset = 0;
    for (const LogLine& line : lines) {
      rows.push_back({iso_timestamp(start + offset), line.level, with_key(line.message, input.object_key)});
      // With age 7200 and five lines, the stamps fall at now minus 7200, 7183, 7166, 7149 and 7132
      // seconds.
      offset += 17;
    }
    return rows;
  };
}

}  // namespace vellox::demo
