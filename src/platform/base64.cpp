/*
 * Turns bytes into padded base64 and back, with one alphabet string for encoding and a reverse
 * table derived from it at compile time for decoding. Both directions work on groups of 24 bits
 * held in a 32-bit integer: three bytes on one side, four 6-bit symbols on the other. The decoder
 * gives up at the first bad group and hands out no partial result.
 */
#include "platform/base64.h"

#include <array>

namespace zuvo::platform {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t kInvalid = 0xFF;

// '=' stays kInvalid like any other foreign byte, which is how one in the wrong place gets
// refused.
constexpr std::array<std::uint8_t, 256> kDecodeTable = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += kAlphabet[(group >> 6) & 0x3F];
    text += kAlphabet[group & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A lone byte 0xFF becomes 0xFF0000, so the symbols are 63 and 48: "/w==".
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    padding = text[text.size() - 2] == '=' ? 2 : 1;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 - padding);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Symbols of this group that carry data; the rest must be the padding.
    const std::size_t symbols = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < symbols; ++j) {
      const std::uint8_t value = kDecodeTable[static_cast<unsigned char>(text[i + j])];
      if (value == kInvalid) return std::nullopt;
      group |= std::uint32_t{value} << (18 - 6 * j);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (symbols == 2) {
      // "/x==" gives 0xFF1000: its stray low bits would decode to the same byte as "/w==", so it
      // is refused.
      if ((group & 0xFFFF) != 0) return std::nullopt;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (symbols == 3) {
      if ((group & 0xFF) != 0) return std::nullopt;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return bytes;
}

}  // namespace zuvo::platform
