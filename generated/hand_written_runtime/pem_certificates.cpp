/*
 * Splits a PEM text into certificates. pem_certificates scans for the BEGIN and END CERTIFICATE
 * lines and hands each block's text to decode_base64. A block is kept only when its decoded bytes
 * are non-empty and locate_subject can walk the DER down to the subject Name, whose offset and
 * length it records. element reads one DER tag and length with bounds checks, and every step of
 * that walk goes through it, so a short or damaged certificate fails the walk instead of being
 * read past its end. kBase64 is built at compile time and maps each byte to its six-bit value, to
 * a skip marker for PEM white space, or to an invalid marker.
 */
#include "generated/hand_written_runtime/pem_certificates.h"

#include <array>
#include <cstdint>

namespace vellox::tls {
namespace {

// Matched exactly, letter case included; a block's base64 is everything between the end of kBegin
// and the start of the next kEnd.
constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// Both markers are negative, so they can never clash with a six-bit value from 0 to 63.
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> base64_table() {
  std::array<std::int8_t, 256> table{};
  // Every byte starts as invalid, and only the 64 alphabet characters and four white-space bytes
  // are overwritten. '=' therefore stays invalid in the table and is handled by its own branch in
  // decode_base64.
  for (auto& entry : table) entry = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  for (char c : {'\n', '\r', ' ', '\t'}) table[static_cast<unsigned char>(c)] = kSkip;
  return table;
}

constexpr std::array<std::int8_t, 256> kBase64 = base64_table();

// Reads the tag and length of the DER element at `at`; false when it does not fit.
bool element(const std::string& der, std::size_t at, unsigned char& tag, std::size_t& header, std::size_t& length) {
  // Testing `at > size` first keeps the unsigned subtraction from wrapping. Two bytes are the
  // smallest header: one tag byte and one length byte.
  if (at > der.size() || der.size() - at < 2) return false;
  tag = static_cast<unsigned char>(der[at]);
  const auto first = static_cast<unsigned char>(der[at + 1]);
  header = 2;
  length = first;
  // Long form: the low seven bits count the big-endian length bytes that follow. A count of 0
  // (indefinite length) or more than 4 is refused. Example: 0x82 0x01 0x2c gives count 2, length
  // 300 and header 4.
  if (first & 0x80) {
    const std::size_t count = first & 0x7f;
    if (count == 0 || count > 4 || der.size() - at - 2 < count) return false;
    length = 0;
    for (std::size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(der[at + 2 + i]);
    header += count;
  }
  // The content must lie wholly inside `der`, so a caller can add header + length to `at` without
  // passing the end.
  return der.size() - at - header >= length;
}

// Finds the subject of a certificate: Certificate ::= SEQUENCE { tbsCertificate SEQUENCE {
// [0] version OPTIONAL, serialNumber, signature, issuer, validity, subject, ... }, ... }.
bool locate_subject(PemCertificate& certificate) {
  const std::string& der = certificate.der;
  unsigned char tag = 0;
  std::size_t header = 0, length = 0;
  // The outer SEQUENCE must span the buffer exactly, so bytes trailing the certificate make the
  // block unusable.
  if (!element(der, 0, tag, header, length) || tag != 0x30 || header + length != der.size()) return false;
  std::size_t at = header;  // into the certificate
  if (!element(der, at, tag, header, length) || tag != 0x30) return false;
  at += header;  // into tbsCertificate
  if (!element(der, at, tag, header, length)) return false;
  // The explicit [0] version is optional. When it is present it is skipped; otherwise the element
  // just read is the serial number, and the loop starts from it again.
  if (tag == 0xa0) at += header + length;
  for (int skipped = 0; skipped < 4; ++skipped) {  // serial, signature, issuer, validity
    if (!element(der, at, tag, header, length)) return false;
    at += header + length;
  }
  // Only the subject's tag is checked; the four skipped elements may carry any tag.
  if (!element(der, at, tag, header, length) || tag != 0x30) return false;
  certificate.subject_at = at;
  certificate.subject_length = header + length;
  return true;
}

}  // namespace

bool decode_base64(std::string_view text, std::string& decoded) {
  decoded.clear();
  // Four characters give three bytes, so this is the size for unpadded input; white space only
  // makes the reservation generous.
  decoded.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int filled = 0;   // characters in `group`
  int padding = 0;  // "=" seen; only more "=" and white space may follow
  for (char c : text) {
    const std::int8_t value = kBase64[static_cast<unsigned char>(c)];
    if (value == kSkip) continue;
    if (c == '=') {
      if (filled + padding < 2) return false;  // "=" may only end a group of two or three
      ++padding;
      // A group holds at most four characters, '=' included: "QQ==" passes with filled 2 and
      // padding 2, while "QQ===" fails here.
      if (filled + padding > 4) return false;
      continue;
    }
    // A data character after any '=' is refused, so padding can only close the whole text, never a
    // group in the middle.
    if (value == kInvalid || padding > 0) return false;
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++filled == 4) {
      decoded += static_cast<char>(group >> 16);
      decoded += static_cast<char>(group >> 8);
      decoded += static_cast<char>(group);
      group = 0;
      filled = 0;
    }
  }
  // Without padding, the text must end on a complete group of four.
  if (padding == 0) return filled == 0;
  if (filled + padding != 4) return false;
  // Two characters carry 12 bits, and the top 8 make one byte: "QQ" gives group 0x410, and 0x410
  // >> 4 = 0x41. Three characters carry 18 bits, giving two bytes taken from bits 17 down to 2.
  if (filled == 2) {
    decoded += static_cast<char>(group >> 4);
  } else {
    decoded += static_cast<char>(group >> 10);
    decoded += static_cast<char>(group >> 2);
  }
  return true;
}

std::vector<PemCertificate> pem_certificates(std::string_view pem) {
  std::vector<PemCertificate> certificates;
  std::size_t at = 0;
  while ((at = pem.find(kBegin, at)) != std::string_view::npos) {
    const std::size_t start = at + kBegin.size();
    const std::size_t end = pem.find(kEnd, start);
    // A BEGIN line with no END line anywhere after it ends the scan.
    if (end == std::string_view::npos) break;
    // A block left without its end line must not swallow the certificate after it.
    const std::size_t next = pem.find(kBegin, start);
    if (next < end) {
      // Scanning restarts at the later BEGIN, and the unterminated block is dropped.
      at = next;
      continue;
    }
    // The position moves past END before decoding, so a block that fails to decode is skipped
    // rather than read again.
    at = end + kEnd.size();
    PemCertificate certificate;
    if (!decode_base64(pem.substr(start, end - start), certificate.der) || certificate.der.empty()) continue;
    // A block whose DER does not lead to a subject is dropped without any report.
    if (locate_subject(certificate)) certificates.push_back(std::move(certificate));
  }
  return certificates;
}

}  // namespace vellox::tls
