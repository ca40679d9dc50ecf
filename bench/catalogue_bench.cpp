// Start-up cost of the command catalogue, in-process: the whole walk as the program does it
// at every start, and two of its parts on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "src/catalogue/catalogue_maps.h"
#include "src/catalogue/docstring_parser.h"
#include "src/catalogue/model_parameter.h"
#include "src/log/log_file.h"
#include "src/run/api_cli_client.h"

namespace {

// The process logger at INFO, writing into a scratch folder: DEBUG lines are filtered
// out as in an ordinary run, warnings of the body expansion are written.
class ScratchLog {
 public:
  ScratchLog() {
    dir_ = std::filesystem::temp_directory_path() / ("vellox_catalogue_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    logger_ = std::make_unique<logging::Logger>((dir_ / "bench.log").string());
    logging::g_logger = logger_.get();
  }
  ~ScratchLog() {
    logging::g_logger = nullptr;
    logger_.reset();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<logging::Logger> logger_;
};

void BM_CatalogueBuild(benchmark::State& state) {
  ScratchLog log;
  // A run never destroys its client (the process ends first), so the tear-down is not timed.
  for (auto _ : state) {
    auto client = std::make_unique<run::ApiCliClient>();
    benchmark::DoNotOptimize(client.get());
    state.PauseTiming();
    client.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMicrosecond);

void BM_OperationDocstrings(benchmark::State& state) {
  std::size_t operations = 0;
  for (auto _ : state) {
    operations = 0;
    for (const auto& [name, service] : catalogue::DICT_API_SERVICES) {
      for (const vellox::api::OperationDesc& operation : service->operations) {
        catalogue::ParsedDocstring parsed = catalogue::DocstringParser().parse(operation.docstring);
        benchmark::DoNotOptimize(parsed);
        ++operations;
      }
    }
  }
  state.counters["operations"] = static_cast<double>(operations);
}
BENCHMARK(BM_OperationDocstrings)->Unit(benchmark::kMicrosecond);

void BM_BodyExpansion(benchmark::State& state) {
  ScratchLog log;
  std::size_t options = 0;
  for (auto _ : state) {
    options = 0;
    for (const auto& [name, service] : catalogue::DICT_API_SERVICES) {
      for (const vellox::api::OperationDesc& operation : service->operations) {
        if (operation.body_model == nullptr) continue;
        catalogue::ModelParameter root(std::string(operation.body_param_name), *operation.body_model);
        const std::vector<catalogue::Argument> arguments = root.to_arguments();
        options += arguments.size();
        benchmark::DoNotOptimize(arguments.data());
      }
    }
  }
  state.counters["body_options"] = static_cast<double>(options);
}
BENCHMARK(BM_BodyExpansion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
