/*
 * Builds the support-logs ZIP in memory and names it after the request's time. It holds a
 * generated server log, the general settings page as pretty JSON and a README, plus two worker
 * logs when the query asks for them.
 */
#include <algorithm>

#include "demo/handlers/operation_handlers.h"
#include "demo/media_types.h"
#include "demo/query_values.h"
#include "demo/time_text.h"
#include "demo/zip_archive.h"
#include "src/json/json.h"

namespace vellox::demo {

DemoReply answer_support_archive(ServerState& state, RequestContext& context) {
  const std::string stamp = iso_timestamp(context.now);
  const long long days = std::stoll(first_value(context.request.query, "days").value_or("3"));
  std::string server_log;
  // The oldest day comes first. With days=2, three lines are stamped now minus 172800 seconds,
  // then three are stamped now minus 86400.
  for (long long day = days; day >= 1; --day) {
    const std::string when = iso_timestamp(context.now - day * 86400);
    server_log += when + " INFO  scheduler: 2 policies due, 0 skipped\n";
    server_log += when + " INFO  backup: policy 1 finished with 41 of 42 snapshots\n";
    server_log += when + " WARN  backup: vol-0c3e7a91d2b45f806 snapshot limit reached in eu-west-1\n";
  }
  std::vector<std::pair<std::string, std::string>> entries{
      {"server.log", server_log},
      {"configuration.json", json::dump_pretty(state.store.singleton("settings/general")) + "\n"},
      {"README.txt", "Vellox support logs, collected " + stamp +
                         ".\r\nSecrets (passwords, keys, tokens) are "
                         "removed from every file.\r\n"}};
  const auto workers = first_value(context.request.query, "include_worker_logs");
  // Worker logs are added only for a value that canonical_boolean reads as true, such as "yes" or
  // "1".
  if (workers && canonical_boolean(*workers) == "true") {
    entries.emplace_back("workers/eu-central-1-a.log", stamp + " INFO  worker: 3 jobs running\n");
    entries.emplace_back("workers/eu-west-1-a.log", stamp + " INFO  worker: idle\n");
  }
  std::string name = "vellox_support_logs_" + stamp + ".zip";
  // Colons of the timestamp become hyphens in the download's file name.
  std::replace(name.begin(), name.end(), ':', '-');
  DemoReply reply;
  reply.status = 200;
  reply.content_type = std::string(kZip);
  reply.body = make_zip(entries, context.now);
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
  return reply;
}

}  // namespace vellox::demo
