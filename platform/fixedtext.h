// A fixed-width 8-bit text field of a binary record: always exactly N
// Windows-1252 bytes, cut or blank-padded on assignment, so records keep
// their layout and sort by byte code as stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/numtext.h"

namespace platform {

template <std::size_t N>
struct FixedText {
  static constexpr std::size_t Width = N;
  std::array<char, N> bytes;

  FixedText() { bytes.fill(' '); }
  FixedText(std::string_view utf8) { Set(utf8); }  // NOLINT: assignment from text is the point

  void Set(std::string_view utf8) { WriteFixedText(bytes.data(), N, utf8); }
  FixedText& operator=(std::string_view utf8) {
    Set(utf8);
    return *this;
  }
  // The text as stored, padding included, in UTF-8.
  std::string Get() const { return ReadFixedText(bytes.data(), N); }
  std::string Trimmed() const { return Trim(Get()); }
  bool IsBlank() const { return Trimmed().empty(); }

  void Load(const char* src) { std::memcpy(bytes.data(), src, N); }
  void Store(char* dst) const { std::memcpy(dst, bytes.data(), N); }

  // Byte by byte, as the original compared fixed-length texts.
  int Compare(const FixedText& other) const { return std::memcmp(bytes.data(), other.bytes.data(), N); }
  bool operator==(const FixedText& other) const { return bytes == other.bytes; }
};

}  // namespace platform
