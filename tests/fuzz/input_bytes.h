#pragma once
// The input of a fuzz target taken one byte at a time, for targets that build structured
// input (a file, a document) from the bytes: a spent input gives zeros.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool spent() const { return at_ >= size_; }
  unsigned next() { return at_ < size_ ? data_[at_++] : 0U; }
  template <std::size_t N>
  std::string_view pick(const std::string_view (&choices)[N]) {
    return choices[next() % N];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
