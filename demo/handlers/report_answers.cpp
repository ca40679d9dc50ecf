/*
 * Answers a report request with the rows of build_report, either as a JSON object or as a CSV
 * attachment. For CSV, the settings may ask for more bytes than the report holds. In that case the
 * reply also carries a filler and a minimum size, so the HTTP layer can grow the body.
 */
#include "demo/csv_text.h"
#include "demo/handlers/collection_records.h"
#include "demo/handlers/operation_handlers.h"
#include "demo/media_types.h"
#include "demo/report_tables.h"
#include "demo/time_text.h"

namespace vellox::demo {

DemoReply answer_report(ServerState& state, RequestContext& context) {
  std::string key;
  // A report about one object answers not-found unless that object exists in its collection.
  if (!context.route.id_param.empty()) {
    key = context.path_values[context.route.id_param];
    Collection* collection = state.store.collection(context.route.collection);
    if (collection == nullptr || state.store.find(*collection, key) == nullptr) {
      return no_such_object(context.route, key);
    }
  }
  const ReportTable table = build_report(context.route, state.store, context.request.query, key, context.now);
  if (context.media_type != kCsv) {
    json::Value::Array columns;
    for (const std::string& column : table.columns) columns.push_back(json::Value(column));
    json::Value::Array rows;
    for (const auto& row : table.rows) {
      json::Value::Array cells;
      for (const std::string& cell : row) cells.push_back(json::Value(cell));
      rows.push_back(json::Value(std::move(cells)));
    }
    return json_reply(200,
                      json::Value(json::Value::Object{{"count", json::Value(static_cast<long long>(table.rows.size()))},
                                                      {"columns", json::Value(std::move(columns))},
                                                      {"rows", json::Value(std::move(rows))},
                                                      {"generated_at", json::Value(iso_timestamp(context.now))}}));
  }
  DemoReply reply;
  reply.status = 200;
  reply.content_type = std::string(kCsv);
  reply.body = csv_document(table.columns, table.rows);
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + table.file_name + "\"");
  // Nothing is attached when the plain CSV already reaches the setting, or when the setting is 0.
  if (state.settings.csv_report_bytes > reply.body.size()) {
    // Benchmark-sized reports: the report's own rows again and again, numbered on.
    std::vector<std::vector<std::string>> rows = table.rows;
    // An empty report gets one row of "-" cells, so the filler's modulo never divides by zero.
    if (rows.empty()) rows.push_back(std::vector<std::string>(table.columns.size(), "-"));
    reply.minimum_size = state.settings.csv_report_bytes;
    // The filler owns its copy of the rows. Row index 2 of a two-row report repeats the first row
    // with " #3" added to its last cell.
    reply.filler = [rows](std::size_t index) {
      std::vector<std::string> row = rows[index % rows.size()];
      row.back() += " #" + std::to_string(index + 1);
      return csv_line(row);
    };
  }
  return reply;
}

}  // namespace vellox::demo
