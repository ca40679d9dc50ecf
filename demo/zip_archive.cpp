/*
 * Builds an uncompressed ZIP archive in memory. make_zip writes each entry's local header and
 * content into the output while building a matching central directory record in a second buffer.
 * It then appends that directory and an end record that points back at it. crc32 gives each
 * entry's checksum, and dos_time_date packs the one modification time that both headers repeat.
 * All integers are written little-endian through put16 and put32.
 */
#include "demo/zip_archive.h"

#include <array>
#include <stdexcept>

namespace vellox::demo {
namespace {

// Appends the low 16 bits, low byte first; any higher bits are dropped.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// MS-DOS time and date fields of a ZIP header.
std::pair<std::uint32_t, std::uint32_t> dos_time_date(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  // DOS dates count years from 1980 and cannot go earlier, so earlier times are clamped to that
  // year.
  const int year = parts.tm_year + 1900 < 1980 ? 1980 : parts.tm_year + 1900;
  // Seconds are stored halved, so 14:35:27 packs as (14<<11)|(35<<5)|13 = 29805.
  const std::uint32_t time = (static_cast<std::uint32_t>(parts.tm_hour) << 11) |
                             (static_cast<std::uint32_t>(parts.tm_min) << 5) |
                             (static_cast<std::uint32_t>(parts.tm_sec) / 2);
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (static_cast<std::uint32_t>(parts.tm_mon + 1) << 5) |
                             static_cast<std::uint32_t>(parts.tm_mday);
  return {time, date};
}

}  // namespace

std::uint32_t crc32(std::string_view data) {
  // The 256-entry table is built once, on the first call, by running each byte value through eight
  // shift steps of the reflected polynomial.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      values[i] = c;
    }
    return values;
  }();
  // Starts from all ones and inverts at the end, so empty data gives 0.
  std::uint32_t crc = 0xFFFFFFFFU;
  for (char ch : data) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries, std::time_t modified) {
  const auto [time, date] = dos_time_date(modified);
  std::string out;
  std::string directory;
  for (const auto& [name, content] : entries) {
    // Sizes and offsets are 32-bit fields; this runs before each entry, while out.size() is still
    // the offset of the header about to be written.
    if (content.size() > 0xFFFFFFFEU || out.size() > 0xFFFFFFFEU) {
      throw std::length_error("the archive would need ZIP64, which is not written");
    }
    // Kept so that the central directory record can point back at this local header.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t checksum = crc32(content);
    const auto size = static_cast<std::uint32_t>(content.size());

    put32(out, 0x04034b50);  // local file header
    put16(out, 20);          // version needed: 2.0
    put16(out, 0);           // flags
    put16(out, 0);           // method: stored
    put16(out, time);
    put16(out, date);
    put32(out, checksum);
    put32(out, size);
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);  // extra field length
    out += name;
    out += content;

    put32(directory, 0x02014b50);  // central directory header
    put16(directory, 20);          // made by: 2.0
    put16(directory, 20);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, time);
    put16(directory, date);
    put32(directory, checksum);
    put32(directory, size);
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(name.size()));
    put16(directory, 0);  // extra
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk number
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += name;
  }
  // The directory starts right after the last entry's content; the end record gives this offset,
  // the entry count on this disk and in total, and the directory's length.
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);  // end of central directory
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_offset);
  put16(out, 0);  // comment length
  return out;
}

}  // namespace vellox::demo
