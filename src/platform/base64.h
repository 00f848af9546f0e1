// Standard base64 (RFC 4648 alphabet, padded). Decoding is strict so that
// one byte string has exactly one accepted text form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::platform {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// nullopt unless the text is canonical padded base64: a multiple of four
// symbols from the standard alphabet, '=' only as the last one or two,
// no whitespace, and zero bits where the last symbol carries no data.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace zuvo::platform
