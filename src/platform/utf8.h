// UTF-8 encoding and strict decoding of Unicode scalar values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::platform {

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t c);

// The scalar values of `bytes`, or nothing when they are not UTF-8 (overlong
// forms, surrogates and values above U+10FFFF are refused).
std::optional<std::u32string> decode_utf8(std::string_view bytes);

}  // namespace zuvo::platform
