// The documentation-host checks of the image and video addresses that the
// service puts in academy and news records. The web view loads such images
// itself and its content policy admits only the documentation host, and the
// lesson scheme fetches videos only from there: an address must name a file
// on that host under a known path before it leaves the host.
#pragma once

#include "platform/json.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::academy {

inline constexpr std::array<std::string_view, 2> kDocsImagePrefixes{"/app/", "/data/books/"};
inline constexpr std::string_view kDocsVideoPrefix = "/app/video/courses/";
inline constexpr std::size_t kMaxDocsUrlBytes = 2048;

// The text trimmed and parsed as the web view parses URLs: https on the
// documentation host, no port other than the default, no user information,
// no fragment (not even a bare "#"), and a path beginning with one of
// `prefixes` (byte for byte, after "." and ".." segments are resolved).
// Answers the parser's serialisation, not the text as given.
std::optional<std::string> validated_docs_asset_url(std::string_view text,
                                                    std::span<const std::string_view> prefixes);

// The image address under `key` (one key, no aliases) of a server item:
// a text of at most 2,048 characters that passes the check above with the
// image prefixes and whose path (query aside) ends in an image file name.
std::optional<std::string> public_docs_image_url(const Json& item, std::string_view key);

}  // namespace zuvo::academy
