// Reading the service's place directory: the strict decoding of the bare
// country and city arrays, the filters to what the page sees and the checks
// of the page's country code and search text. No network here, so the fuzz
// build can link it on its own.
#pragma once

#include "platform/json.h"
#include "service/input_checks.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::calendar {

inline constexpr std::size_t kMaxRegionNameChars = 200;
inline constexpr std::size_t kMaxRegionTimezoneBytes = 100;

// One element of the country reply. Keys are matched exactly; a missing key
// takes its default.
struct RegionCountryData {
  std::optional<std::int64_t> geonameid;
  std::string iso;
  std::string name;
};

// One element of a city reply, read like a country.
struct RegionCityData {
  std::string alternatenames;
  std::string asciiname;
  std::string country_code;
  std::optional<std::int64_t> geonameid;
  std::optional<service::BaziCoordinateData> latitude;
  std::optional<service::BaziCoordinateData> longitude;
  std::string name;
  std::string timezone;
};

// The whole reply, or nothing when it is not an array of objects whose known
// keys all hold values of their types.
std::optional<std::vector<RegionCountryData>> decode_region_countries(const Json& body);
std::optional<std::vector<RegionCityData>> decode_region_cities(const Json& body);

struct DesktopRegionCountry {
  std::optional<std::int64_t> geonameid;
  std::string iso;   // two upper-case ASCII letters
  std::string name;  // trimmed, 1 to 200 characters
};

struct DesktopRegionCity {
  std::string alternatenames;
  std::string asciiname;
  std::string country_code;
  std::optional<std::int64_t> geonameid;
  double latitude = 0;
  double longitude = 0;
  std::string name;      // trimmed, 1 to 200 characters
  std::string timezone;  // trimmed, 1 to 100 bytes
};

void to_json(Json& j, const DesktopRegionCountry& country);
void to_json(Json& j, const DesktopRegionCity& city);

// The trimmed code upper-cased: exactly two ASCII letters, else "INVALID_REGION_COUNTRY".
Result<std::string> normalized_country_code(std::string_view text);
// The trimmed search text: 2 to 100 characters without control characters,
// else "INVALID_REGION_QUERY".
Result<std::string> normalized_region_query(std::string_view text);

// The country filter: a usable code and name, or nothing.
std::optional<DesktopRegionCountry> public_region_country(RegionCountryData country);
// The city filter: finite coordinates within range, a name and a time zone, or nothing.
std::optional<DesktopRegionCity> public_region_city(RegionCityData city);

}  // namespace zuvo::calendar
