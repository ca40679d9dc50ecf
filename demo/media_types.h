#pragma once
// The media types the demo server answers with.
#include <string_view>

namespace vellox::demo {

inline constexpr std::string_view kJson = "application/json";
inline constexpr std::string_view kCsv = "text/csv";
inline constexpr std::string_view kZip = "application/zip";
inline constexpr std::string_view kOctetStream = "application/octet-stream";

}  // namespace vellox::demo
