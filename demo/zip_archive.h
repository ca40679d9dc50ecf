#pragma once
// A ZIP archive with stored (uncompressed) entries, as the support-logs download sends.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellox::demo {

// CRC-32 as ZIP uses it (the reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::string_view data);

// Entries are (name, content); `modified` sets every entry's time stamp (UTC).
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries, std::time_t modified);

}  // namespace vellox::demo
