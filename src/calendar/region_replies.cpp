/*
 * Turns the directory's JSON into typed rows in two stages, and checks what the page typed. The
 * decoders are all or nothing: an element of the wrong shape voids the whole reply, while a
 * missing key passes and leaves a default. The public filters then judge one decoded row at a
 * time, so a blank name or an absent coordinate costs that row alone. The country filter runs the
 * same code check as the page's input, so both sides keep one two-letter rule. No state is kept
 * between calls.
 */
#include "calendar/region_replies.h"

#include "service/json_readers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zuvo::calendar {

using namespace service;

namespace {

// Both limits count code points after trimming, so two Chinese characters (six UTF-8 bytes) are
// already long enough.
constexpr std::size_t kMinQueryChars = 2;
constexpr std::size_t kMaxQueryChars = 100;

// Strict readers of one member: false when the key is there with a value of
// another type; a missing key leaves the default.
bool read_text(const Json& object, std::string_view key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Null counts as missing here and in read_coordinate, whereas read_text refuses a null.
bool read_geonameid(const Json& object, std::optional<std::int64_t>& out) {
  const auto it = object.find("geonameid");
  if (it == object.end() || it->is_null()) return true;
  // The unsigned case goes first because is_number_integer also holds for unsigned values. Without
  // the range check 9223372036854775808 would turn into a negative id.
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (!it->is_number_integer()) return false;  // fractions and texts included
  out = it->get<std::int64_t>();
  return true;
}

bool read_coordinate(const Json& object, std::string_view key, std::optional<BaziCoordinateData>& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  // A value from_json does not accept fails the whole reply; a missing one only leaves the field
  // empty, and public_region_city drops that row later.
  out = BaziCoordinateData::from_json(*it);
  return out.has_value();
}

template <class Data, class ReadOne>
std::optional<std::vector<Data>> decode_array(const Json& body, ReadOne read_one) {
  // An empty array gives an empty list, which callers can tell from the nothing that means an
  // unrecognised reply.
  if (!body.is_array()) return std::nullopt;
  std::vector<Data> out;
  out.reserve(body.size());
  for (const Json& element : body) {
    // find on a non-object reports no key, so without this check an element such as 5 would pass
    // as a row of defaults.
    if (!element.is_object()) return std::nullopt;
    Data data;
    if (!read_one(element, data)) return std::nullopt;
    out.push_back(std::move(data));
  }
  return out;
}

// The trimmed text; nothing when it is not UTF-8.
std::optional<std::string_view> trimmed(std::string_view text) {
  // The result is a view into the caller's text and must not outlive it.
  if (!is_valid_utf8(text)) return std::nullopt;
  return trim_unicode_whitespace(text);
}

bool valid_name(std::string_view name) {
  const std::size_t chars = code_point_count(name);
  return chars >= 1 && chars <= kMaxRegionNameChars;
}

}  // namespace

std::optional<std::vector<RegionCountryData>> decode_region_countries(const Json& body) {
  return decode_array<RegionCountryData>(body, [](const Json& object, RegionCountryData& c) {
    return read_geonameid(object, c.geonameid) && read_text(object, "iso", c.iso) && read_text(object, "name", c.name);
  });
}

std::optional<std::vector<RegionCityData>> decode_region_cities(const Json& body) {
  return decode_array<RegionCityData>(body, [](const Json& object, RegionCityData& c) {
    return read_text(object, "alternatenames", c.alternatenames) && read_text(object, "asciiname", c.asciiname) &&
           read_text(object, "countryCode", c.country_code) && read_geonameid(object, c.geonameid) &&
           read_coordinate(object, "latitude", c.latitude) && read_coordinate(object, "longitude", c.longitude) &&
           read_text(object, "name", c.name) && read_text(object, "timezone", c.timezone);
  });
}

void to_json(Json& j, const DesktopRegionCountry& country) {
  j = Json::object();
  // An unknown id is written as null, so the key is there either way.
  j["geonameid"] = country.geonameid ? Json(*country.geonameid) : Json(nullptr);
  j["iso"] = country.iso;
  j["name"] = country.name;
}

void to_json(Json& j, const DesktopRegionCity& city) {
  j = Json::object();
  j["alternatenames"] = city.alternatenames;
  j["asciiname"] = city.asciiname;
  j["countryCode"] = city.country_code;
  j["geonameid"] = city.geonameid ? Json(*city.geonameid) : Json(nullptr);
  j["latitude"] = city.latitude;
  j["longitude"] = city.longitude;
  j["name"] = city.name;
  j["timezone"] = city.timezone;
}

Result<std::string> normalized_country_code(std::string_view text) {
  const auto code = trimmed(text);
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // The length is tested before the letters are indexed. " cn " gives "CN"; full-width letters
  // take three bytes each and fail.
  if (!code || code->size() != 2 || !letter((*code)[0]) || !letter((*code)[1])) {
    return fail("INVALID_REGION_COUNTRY");
  }
  std::string upper(*code);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

Result<std::string> normalized_region_query(std::string_view text) {
  const auto query = trimmed(text);
  if (!query) return fail("INVALID_REGION_QUERY");
  const std::size_t chars = code_point_count(*query);
  if (chars < kMinQueryChars || chars > kMaxQueryChars || contains_control_character(*query)) {
    return fail("INVALID_REGION_QUERY");
  }
  return std::string(*query);
}

std::optional<DesktopRegionCountry> public_region_country(RegionCountryData country) {
  auto iso = normalized_country_code(country.iso);
  if (!iso) return std::nullopt;
  const auto name = trimmed(country.name);
  if (!name || !valid_name(*name)) return std::nullopt;
  return DesktopRegionCountry{country.geonameid, std::move(*iso), std::string(*name)};
}

std::optional<DesktopRegionCity> public_region_city(RegionCityData city) {
  // Both must be present before either is dereferenced below.
  if (!city.latitude || !city.longitude) return std::nullopt;
  const auto latitude = std::move(*city.latitude).finite_value();
  if (!latitude) return std::nullopt;
  const auto longitude = std::move(*city.longitude).finite_value();
  if (!longitude) return std::nullopt;
  // These views point into city, so the two members must stay unmoved until the copies in the
  // return are made.
  const auto name = trimmed(city.name);
  const auto timezone = trimmed(city.timezone);
  if (!name || !timezone || !valid_name(*name)) return std::nullopt;
  // The zone is measured in bytes, the name in code points.
  if (timezone->empty() || timezone->size() > kMaxRegionTimezoneBytes) return std::nullopt;
  // The limits themselves pass: latitude 90 is kept, 90.5 drops the city.
  if (std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180) return std::nullopt;
  return DesktopRegionCity{std::move(city.alternatenames),
                           std::move(city.asciiname),
                           std::move(city.country_code),
                           city.geonameid,
                           *latitude,
                           *longitude,
                           std::string(*name),
                           std::string(*timezone)};
}

}  // namespace zuvo::calendar
