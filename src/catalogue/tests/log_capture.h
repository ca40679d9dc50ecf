#pragma once
// Points the process logger at a scratch file for one test and reads back what was logged.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/log/log_file.h"

namespace fixture {

class LogCapture {
 public:
  explicit LogCapture(const char* level = "DEBUG") {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vellox_catalogue_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    logger_ = std::make_unique<logging::Logger>((dir_ / "test.log").string());
    logger_->set_level(level);
    previous_ = logging::g_logger;
    logging::g_logger = logger_.get();
  }
  ~LogCapture() {
    logging::g_logger = previous_;
    logger_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string text() const {
    std::ifstream in(dir_ / "test.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The messages of the lines written at `level`, in order, without the line prefix.
  std::vector<std::string> messages(std::string_view level) const {
    std::vector<std::string> out;
    std::istringstream lines(text());
    const std::string marker = "] " + std::string(level) + ":  ";
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      const std::size_t message = line.find(")  ", at);
      if (message != std::string::npos) out.push_back(line.substr(message + 3));
    }
    return out;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<logging::Logger> logger_;
  logging::Logger* previous_ = nullptr;
};

}  // namespace fixture
