// The JSON reader and the record writer on a large answer, in-process: a list page of
// many objects such as a server gives back, with texts that need escaping, numbers of
// every kind and nested objects.
#include <benchmark/benchmark.h>

#include <string>

#include "src/json/json.h"

namespace {

// The number of objects in the page's results list; the size of the text both benchmarks handle
// grows with it.
constexpr int kRows = 5000;

// One result object whose values vary with i: i = 3 gives frequency "daily", status "disabled",
// priority 3, resource_count 21 and active true, while i = 0 gives active false.
json::Value row(int i) {
  json::Value::Object schedule{
      {"frequency", json::Value(i % 3 == 0 ? "daily" : "hourly")},
      {"start_time", json::Value("01:30")},
      {"timezone", json::Value("Europe/Berlin")},
  };
  json::Value::Array tags{json::Value("env=prod"), json::Value("role=web"), json::Value("owner=\u00e9quipe")};
  // The fields mix integers, a fractional ratio, null, a nested object and a list, plus texts
  // holding a quote, a backslash, a line feed, a tab and raw non-ASCII bytes, so writer and reader
  // meet each escaping and number path.
  json::Value::Object fields{
      {"id", json::Value(i)},
      {"name", json::Value("Policy " + std::to_string(i) + " \"nightly\" \\ caf\u00e9")},
      {"status", json::Value(i % 2 == 0 ? "enabled" : "disabled")},
      {"priority", json::Value(i % 100)},
      {"ratio", json::Value(0.1 * i + 1.0 / 3.0)},
      {"resource_count", json::Value(i * 7)},
      {"last_run_at", json::Value("2026-12-15T05:27:08Z")},
      {"next_run_at", json::Value(nullptr)},
      {"schedule", json::Value(std::move(schedule))},
      {"tags", json::Value(std::move(tags))},
      {"notes", json::Value("line one\nline two\ttabbed \xf0\x9f\x93\xa6")},
      {"active", json::Value(i % 5 != 0)},
  };
  return json::Value(std::move(fields));
}

json::Value large_answer() {
  json::Value::Array results;
  // Reserving kRows slots avoids regrowing the list while the rows are pushed.
  results.reserve(kRows);
  for (int i = 0; i < kRows; ++i) results.push_back(row(i));
  json::Value::Object page{
      {"count", json::Value(kRows)},
      {"next", json::Value("")},
      {"previous", json::Value("")},
      {"results", json::Value(std::move(results))},
  };
  // The page sits inside a record with status and content type, one level deeper than the page
  // itself.
  json::Value::Object record{
      {"status", json::Value(200)},
      {"content_type", json::Value("application/json")},
      {"response", json::Value(std::move(page))},
  };
  return json::Value(std::move(record));
}

void BM_JsonDumpPretty(benchmark::State& state) {
  // The answer is built once, outside the timed loop, so only dump_pretty is measured.
  const json::Value answer = large_answer();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = json::dump_pretty(answer);
    // Every iteration writes the same text, so the last size holds for all of them.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // Iterations times output size gives the bytes-per-second rate the library reports.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonDumpPretty)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
  // The input is the pretty writer's own output, made once before timing, so the parse reads
  // exactly what the writer emits.
  const std::string text = json::dump_pretty(large_answer());
  for (auto _ : state) {
    json::Value value = json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["input_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
