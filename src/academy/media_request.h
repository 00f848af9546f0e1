// The pure half of the lesson media scheme: reading one web-view request
// (lesson, language, preview flag, byte window) and assembling the replies.
// No input or output here, so every rule can be tested and fuzzed alone.
#pragma once

#include "shell/scheme.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zuvo::academy {

// One request never asks the video host for more than this many bytes.
inline constexpr std::uint64_t kMediaWindowBytes = 2'097'152;
inline constexpr std::string_view kDefaultMediaRange = "bytes=0-2097151";
inline constexpr std::int64_t kMaxLessonId = 10'000'000;
inline constexpr std::string_view kLessonPathPrefix = "/academy/lessons/";
inline constexpr std::string_view kMediaOrigin = "zuvo-media://localhost";
inline constexpr std::string_view kDefaultMediaLocale = "zh-Hans";
inline constexpr std::array<std::string_view, 6> kOtherMediaLocales{"en", "es", "ja", "ko", "th", "zh-Hant"};

struct AcademyMediaRequest {
  std::string locale;
  std::int64_t lesson_id = 0;
  bool preview = false;
  std::string range;  // "bytes=START-END" for the video host, both numbers present
};

// A parsed request, or the status that refuses it (400, 405 or 416).
using MediaInput = std::variant<AcademyMediaRequest, int>;

// One of the seven media languages; anything unknown is the default.
std::string academy_media_locale(const std::optional<std::string_view>& locale);

// The path and query of a scheme URI exactly as received (no decoding, the
// host ignored); an empty path reads as "/".
struct MediaUriParts {
  std::string_view path;
  std::string_view query;
};
MediaUriParts media_uri_parts(std::string_view uri);

// The lesson id of "/academy/lessons/<id>", 1 to 10,000,000; nothing for any other path.
std::optional<std::int64_t> lesson_id_of_path(std::string_view path);

// The last `locale` value (as received) and whether the last `preview` is "1".
struct MediaQuery {
  std::optional<std::string_view> locale;
  bool preview = false;
};
MediaQuery media_query(std::string_view query);

// The window to ask the video host for: the default without a usable Range
// value (none, or one holding a byte outside visible ASCII); nothing (416)
// for a present value that is not one "bytes=START-[END]" window.
std::optional<std::string> upstream_media_range(const std::optional<std::string_view>& range_header);

// The whole request: method, path, id, query and Range, first failure decides.
MediaInput academy_media_protocol_input(const shell::SchemeRequest& request);

// Tab and the printable ASCII bytes: what a header value may carry here.
bool visible_ascii(std::string_view text);

// The video host's content type when it is a video type or exactly
// application/octet-stream, otherwise application/octet-stream.
std::string media_content_type(const std::optional<std::string_view>& upstream);

// A reply with the fixed headers first, then `extra` in order. A header value
// that cannot be sent turns the whole reply into a bare 500.
shell::SchemeResponse academy_media_response(int status, std::vector<std::uint8_t> body, shell::HeaderList extra);
// A plain-text reply whose body is the three-digit status.
shell::SchemeResponse academy_media_error(int status);

// The scheme URL the page plays a lesson from.
std::string academy_video_source_url(std::int64_t lesson_id, const std::optional<std::string_view>& locale,
                                     bool preview);

}  // namespace zuvo::academy
