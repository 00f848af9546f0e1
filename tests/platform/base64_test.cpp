#include "platform/base64.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::platform {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

struct KnownEncoding {
  std::string_view bytes;
  std::string_view text;
};

TEST(Base64, EncodesAndDecodesKnownValues) {
  const KnownEncoding cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string_view("\xFB\xFF\xBF", 3), "+/+/"},
      {std::string_view("\0\0", 2), "AAA="},
  };
  for (const KnownEncoding& known : cases) {
    SCOPED_TRACE(known.text);
    EXPECT_EQ(base64_encode(bytes_of(known.bytes)), known.text);
    EXPECT_THAT(base64_decode(known.text), testing::Optional(bytes_of(known.bytes)));
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), 0);
  for (std::size_t length : {253u, 254u, 255u, 256u}) {
    const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + length);
    EXPECT_THAT(base64_decode(base64_encode(bytes)), testing::Optional(bytes)) << length;
  }
}

TEST(Base64, RejectsAnythingButCanonicalPaddedText) {
  const std::string_view cases[] = {
      "Zg",         // unpadded
      "Zg=",        // short padding
      "Zm9vY",      // length not a multiple of four
      "Zm9v====",   // a group of padding only
      "Z===",       // one data symbol
      "Zg==Zm8=",   // padding before the end
      "Z=g=",       // padding inside the group
      "Zm=v",       // padding inside the group
      "Zm9-",       // URL-safe alphabet
      "Zm9_",       // URL-safe alphabet
      "Zm9*",       // not in any alphabet
      "Zh==",       // unused bits set after one byte
      "Zm9=",       // unused bits set after two bytes
      "Zm 9",       // whitespace
      "Zm9v\nZm8",  // line break
      "\tZm9",     std::string_view("Zm\0v", 4), "Zm9\xC3\xA9",
  };
  for (std::string_view text : cases) {
    EXPECT_EQ(base64_decode(text), std::nullopt) << testing::PrintToString(std::string(text));
  }
}

}  // namespace
}  // namespace zuvo::platform
