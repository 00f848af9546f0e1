/*
 * Turns the service's JSON about a hexagram into the records the page receives, and checks picture
 * bytes before wrapping them in a data URL. public_hexagram_content is the way in for the texts:
 * it insists on the requested number, then fills each field on its own, so an unusable field is
 * left empty and does not sink the rest. Nested records are dropped when nothing useful is left in
 * them. The to_json functions then write the records under fixed camelCase keys. Pictures take a
 * separate path, from header to media type to data URL, and no function here keeps state between
 * calls.
 */
#include "divination/hexagram_content.h"

#include "divination/hexagram_text.h"
#include "service/image_checks.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/config.h"

#include <algorithm>
#include <utility>

namespace zuvo::divination {

namespace {

constexpr std::size_t kDimensionTextChars = 8'000;
constexpr std::size_t kExplanationItemChars = 8'000;
// The common start of both folders in hexagram_image_folder, under the path that
// hexagram_image_url builds; a renamed folder must be changed in all three places.
constexpr std::string_view kPictureFolderPrefix = "/vesko/64hexagram_";

// Writes null for an absent text, so a key is present in the page's record even when the service
// sent nothing for it.
Json optional_text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

template <class T>
Json optional_record(const std::optional<T>& record) {
  return record ? Json(*record) : Json(nullptr);
}

// Keeps the usable strings in their order, up to 32. Of 40 entries whose first two are blank,
// entries 3 to 34 are kept.
std::vector<std::string> explanation_items(const Json& jiexi) {
  std::vector<std::string> items;
  const auto found = jiexi.find("items");
  if (found == jiexi.end() || !found->is_array()) return items;
  for (const Json& item : *found) {
    // Counts the items kept, not those seen, so skipped entries do not use up the limit.
    if (items.size() == kHexagramExplanationItems) break;
    if (!item.is_string()) continue;
    const std::string_view text = service::trim_unicode_whitespace(item.get_ref<const std::string&>());
    // Measured after trimming and in code points: 8,000 Chinese characters pass although they fill
    // 24,000 bytes. A longer item is dropped whole, not cut.
    if (text.empty() || service::code_point_count(text) > kExplanationItemChars) continue;
    items.push_back(with_line_feeds(text));
  }
  return items;
}

std::optional<DesktopHexagramJiexi> public_hexagram_jiexi(const Json& data) {
  const auto found = data.find("jiexi");
  if (found == data.end() || !found->is_object()) return std::nullopt;
  const Json& jiexi = *found;
  DesktopHexagramJiexi out;
  out.explain = hexagram_text(jiexi, {"explain"}, 100'000);
  out.items = explanation_items(jiexi);
  out.ke_xiang = hexagram_text(jiexi, {"ke_xiang", "keXiang"}, 12'000);
  out.tu_zhong = hexagram_text(jiexi, {"tu_zhong", "tuZhong"}, 30'000);
  // With nothing usable inside, the whole record becomes null for the page instead of an object of
  // empty fields.
  if (!out.explain && !out.ke_xiang && !out.tu_zhong && out.items.empty()) return std::nullopt;
  return out;
}

// Takes one reading of the whole hexagram and a list of line readings; either alone is enough for
// a record.
std::optional<DesktopHexagramZhanduanData> public_hexagram_reading(const Json& data) {
  const Json* reading = service::json_field(data, {"zhanduan_data", "zhanduanData"});
  if (reading == nullptr || !reading->is_object()) return std::nullopt;
  DesktopHexagramZhanduanData out;
  if (const auto gua = reading->find("gua"); gua != reading->end()) out.gua = public_hexagram_dimension(*gua);
  if (const auto yao = reading->find("yao"); yao != reading->end() && yao->is_array()) {
    for (const Json& line : *yao) {
      if (out.yao.size() == kHexagramLineReadings) break;
      // Unusable entries are skipped and later ones move up: if the second is refused, the third
      // lands at index 1. The index in `yao` is therefore no sure guide to the entry's place in
      // the reply.
      if (auto dimension = public_hexagram_dimension(line)) out.yao.push_back(std::move(*dimension));
    }
  }
  if (!out.gua && out.yao.empty()) return std::nullopt;
  return out;
}

}  // namespace

void to_json(Json& j, const DesktopHexagramContentDimension& d) {
  j = Json::object();
  j["career"] = optional_text(d.career);
  j["fortune"] = optional_text(d.fortune);
  j["health"] = optional_text(d.health);
  j["ji"] = optional_text(d.ji);
  j["position"] = optional_text(d.position);
  j["relationship"] = optional_text(d.relationship);
  j["summary"] = optional_text(d.summary);
  j["wealth"] = optional_text(d.wealth);
}

void to_json(Json& j, const DesktopHexagramJiexi& jiexi) {
  j = Json::object();
  j["explain"] = optional_text(jiexi.explain);
  j["items"] = jiexi.items;
  j["keXiang"] = optional_text(jiexi.ke_xiang);
  j["tuZhong"] = optional_text(jiexi.tu_zhong);
}

void to_json(Json& j, const DesktopHexagramZhanduanData& reading) {
  j = Json::object();
  j["gua"] = optional_record(reading.gua);
  j["yao"] = reading.yao;
}

void to_json(Json& j, const DesktopHexagramContent& c) {
  j = Json::object();
  j["baihua"] = optional_text(c.baihua);
  j["fallback"] = c.fallback;
  j["imageFolk"] = optional_text(c.image_folk);
  j["imageGuaxiang"] = optional_text(c.image_guaxiang);
  j["jiexi"] = optional_record(c.jiexi);
  j["name"] = c.name;
  j["number"] = c.number;
  j["quanjie"] = optional_text(c.quanjie);
  j["requestedLang"] = optional_text(c.requested_lang);
  // "remote" from the member's initialiser; public_hexagram_content never sets it from the reply.
  j["source"] = c.source;
  j["yunshi"] = optional_text(c.yunshi);
  j["zhanduan"] = optional_text(c.zhanduan);
  j["zhanduanData"] = optional_record(c.zhanduan_data);
}

void to_json(Json& j, const DesktopHexagramImageData& image) {
  j = Json::object();
  j["dataUrl"] = image.data_url;
}

bool valid_hexagram_number(std::uint8_t number) {
  return number >= 1 && number <= kHexagramCount;
}

std::optional<DesktopHexagramContent> public_hexagram_content(const Json& data, std::uint8_t requested) {
  if (!data.is_object()) return std::nullopt;
  const auto number = service::json_i64(data, {"number", "hexagramNumber"});
  // Compared before any narrowing: a reply number of 257 would become 1 in a std::uint8_t and pass
  // for hexagram 1.
  if (!number || *number != requested) return std::nullopt;
  DesktopHexagramContent c;
  c.baihua = hexagram_text(data, {"baihua"}, 300'000);
  // Only a JSON boolean counts; 1 or "true" leaves the flag false.
  if (const auto fallback = data.find("fallback"); fallback != data.end() && fallback->is_boolean()) {
    c.fallback = fallback->get<bool>();
  }
  c.image_folk = public_hexagram_image_url(data, "image_folk", "imageFolk");
  c.image_guaxiang = public_hexagram_image_url(data, "image_guaxiang", "imageGuaxiang");
  c.jiexi = public_hexagram_jiexi(data);
  // The name is not optional in the record, so a missing or refused one becomes an empty string,
  // not null, and the content is still returned.
  c.name = hexagram_text(data, {"name"}, 200).value_or("");
  c.quanjie = hexagram_text(data, {"quanjie"}, 500'000);
  c.requested_lang = hexagram_text(data, {"requestedLang", "requested_lang", "lang"}, 20);
  c.yunshi = hexagram_text(data, {"yunshi"}, 300'000);
  c.zhanduan = hexagram_text(data, {"zhanduan"}, 500'000);
  c.zhanduan_data = public_hexagram_reading(data);
  c.number = requested;
  return c;
}

// The life areas are looked up under a Chinese key and an English one, but to_json writes only the
// English names. Also used for single line readings, where an empty result drops the line.
std::optional<DesktopHexagramContentDimension> public_hexagram_dimension(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  DesktopHexagramContentDimension d;
  d.career = hexagram_text(value, {"事业", "career"}, kDimensionTextChars);
  d.fortune = hexagram_text(value, {"时运", "fortune"}, kDimensionTextChars);
  d.health = hexagram_text(value, {"身体", "health"}, kDimensionTextChars);
  d.ji = hexagram_text(value, {"ji"}, 32);
  d.position = hexagram_text(value, {"pos", "position"}, 40);
  d.relationship = hexagram_text(value, {"婚恋", "relationship"}, kDimensionTextChars);
  d.summary = hexagram_text(value, {"summary"}, 12'000);
  d.wealth = hexagram_text(value, {"财运", "wealth"}, kDimensionTextChars);
  // Position and health alone say nothing about the hexagram.
  if (!d.ji && !d.summary && !d.career && !d.fortune && !d.relationship && !d.wealth) return std::nullopt;
  return d;
}

std::optional<std::string> public_hexagram_image_url(const Json& data, std::string_view key,
                                                     std::string_view camel_key) {
  auto url = service::json_text(data, {key, camel_key}, kHexagramImageUrlMaxChars);
  if (!url) return std::nullopt;
  std::string prefix = "https://";
  prefix += config::kDocsHost;
  prefix += kPictureFolderPrefix;
  // The prefix holds the scheme, the whole host and the slash after it, so plain http or a longer
  // host name that merely begins the same way does not match.
  if (!url->starts_with(prefix) || service::contains_control_character(*url)) return std::nullopt;
  return url;
}

// The match is exact, so "Folk" gives nothing. The returned views point to literals and stay valid
// for the whole run.
std::optional<std::string_view> hexagram_image_folder(std::string_view kind) {
  if (kind == "guaxiang") return "64hexagram_guaxiang";
  if (kind == "folk") return "64hexagram_folk";
  return std::nullopt;
}

std::string hexagram_image_content_type(std::optional<std::string_view> header) {
  constexpr std::string_view kDefault = "image/webp";
  if (!header) return std::string(kDefault);
  // One byte outside 0x20 to 0x7E, tab excepted, makes the whole header count as absent.
  const bool readable = std::all_of(header->begin(), header->end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '\t' || (b >= 0x20 && b < 0x7F);
  });
  if (!readable) return std::string(kDefault);
  // Without a ";" find gives npos and substr takes the whole value. " image/png ; q=1" ends as
  // "image/png"; letter case is kept, and the later comparison is exact.
  std::string_view type = header->substr(0, header->find(';'));
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  // A value such as "; q=1" leaves nothing before the semicolon and falls back to the default.
  return type.empty() ? std::string(kDefault) : std::string(type);
}

bool valid_hexagram_image(std::string_view bytes, std::string_view content_type) {
  // The kind is told by the bytes alone; the declared type must be that kind.
  const auto kind = service::biometric_image_kind(bytes);
  return kind && kind->mime_type == content_type;
}

std::optional<std::string> hexagram_image_data_url(std::string_view bytes, std::string_view content_type) {
  // Exactly 4,194,304 bytes still pass; one more gives nothing, before the bytes are examined.
  if (bytes.empty() || bytes.size() > kHexagramImageMaxBytes) return std::nullopt;
  const auto kind = service::biometric_image_kind(bytes);
  // The same test as valid_hexagram_image, written out because `kind` is needed to build the URL;
  // the two must change together.
  if (!kind || kind->mime_type != content_type) return std::nullopt;
  return service::image_data_url(*kind, bytes);
}

}  // namespace zuvo::divination
