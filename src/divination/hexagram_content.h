// The service's reference material on one of the 64 hexagrams: its texts,
// projected from the content reply, and its picture, checked by its bytes
// and handed to the page as a data URL. Pure functions, safe from any thread.
#pragma once

#include "platform/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::divination {

inline constexpr std::uint8_t kHexagramCount = 64;
inline constexpr std::size_t kHexagramImageMaxBytes = 4'194'304;
inline constexpr std::size_t kHexagramImageUrlMaxChars = 500;
inline constexpr std::size_t kHexagramExplanationItems = 32;
inline constexpr std::size_t kHexagramLineReadings = 8;

// One reading of the whole hexagram or of one line, by life area.
struct DesktopHexagramContentDimension {
  std::optional<std::string> career;
  std::optional<std::string> fortune;
  std::optional<std::string> health;
  std::optional<std::string> ji;
  std::optional<std::string> position;
  std::optional<std::string> relationship;
  std::optional<std::string> summary;
  std::optional<std::string> wealth;
};

struct DesktopHexagramJiexi {
  std::optional<std::string> explain;
  std::vector<std::string> items;
  std::optional<std::string> ke_xiang;
  std::optional<std::string> tu_zhong;
};

struct DesktopHexagramZhanduanData {
  std::optional<DesktopHexagramContentDimension> gua;
  std::vector<DesktopHexagramContentDimension> yao;
};

struct DesktopHexagramContent {
  std::optional<std::string> baihua;
  bool fallback = false;
  std::optional<std::string> image_folk;
  std::optional<std::string> image_guaxiang;
  std::optional<DesktopHexagramJiexi> jiexi;
  std::string name;
  std::uint8_t number = 0;
  std::optional<std::string> quanjie;
  std::optional<std::string> requested_lang;
  std::string source = "remote";
  std::optional<std::string> yunshi;
  std::optional<std::string> zhanduan;
  std::optional<DesktopHexagramZhanduanData> zhanduan_data;
};

struct DesktopHexagramImageData {
  std::string data_url;
};

void to_json(Json& j, const DesktopHexagramContentDimension& dimension);
void to_json(Json& j, const DesktopHexagramJiexi& jiexi);
void to_json(Json& j, const DesktopHexagramZhanduanData& reading);
void to_json(Json& j, const DesktopHexagramContent& content);
void to_json(Json& j, const DesktopHexagramImageData& image);

// A number of the traditional order, 1 to 64.
bool valid_hexagram_number(std::uint8_t number);

// The content reply's `data` for the requested number; nothing when it names
// no number or another one.
std::optional<DesktopHexagramContent> public_hexagram_content(const Json& data, std::uint8_t requested);

// A dimension from an object carrying at least a verdict, a summary or one
// of career, fortune, relationship and wealth.
std::optional<DesktopHexagramContentDimension> public_hexagram_dimension(const Json& value);

// The first alias present, kept only when it is an https address in the
// documentation host's hexagram picture folders without control characters.
std::optional<std::string> public_hexagram_image_url(const Json& data, std::string_view key,
                                                     std::string_view camel_key);

// The picture folder of a kind: "guaxiang" or "folk", exactly.
std::optional<std::string_view> hexagram_image_folder(std::string_view kind);

// The Content-Type header's media type: a value of visible ASCII and tabs,
// cut at the first ";" and trimmed; "image/webp" when absent, unreadable or
// empty.
std::string hexagram_image_content_type(std::optional<std::string_view> header);

// True when the bytes are of the declared type ("image/png", "image/jpeg" or
// "image/webp", compared exactly): a declared type the bytes belie is refused.
bool valid_hexagram_image(std::string_view bytes, std::string_view content_type);

// The data URL of a picture of 1 byte to 4 MiB that passes
// valid_hexagram_image; nothing otherwise.
std::optional<std::string> hexagram_image_data_url(std::string_view bytes, std::string_view content_type);

}  // namespace zuvo::divination
