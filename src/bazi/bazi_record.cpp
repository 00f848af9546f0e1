/*
 * Decodes the service's list JSON into records and turns those into the JSON the page gets.
 * Decoding works inward: the list decoder hands each item to the record decoder, which maps a key
 * to a Field, marks it in a bitset and lets read_field store the value. A false or empty result at
 * any level travels up and discards what was read so far. public_bazi_record then uses up a
 * decoded record, settling its id, birth place, coordinates and tags, and the to_json overloads
 * write the outcome. The one piece of state shared between calls is the atomic counter behind the
 * local ids.
 */
#include "bazi/bazi_record.h"

#include "service/json_readers.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <limits>
#include <string_view>
#include <utility>

namespace zuvo::bazi {

using service::BaziCoordinateData;

namespace {

// Both tag limits apply in public_tags, not while decoding: a record with 30 tags still decodes
// and is shortened afterwards.
constexpr std::size_t kMaxTags = 12;
constexpr std::size_t kMaxTagChars = 48;

// Count must stay last, since it sizes the bitset of seen fields. A new field needs a key in
// kRecordKeys and a case in read_field; with the key alone, read_field would return false and
// refuse every record that carries it.
enum class Field {
  Bazi,
  BaziId,
  BirthLocation,
  BirthLatitude,
  BirthLongitude,
  BirthTime,
  BirthTimezone,
  Category,
  Gender,
  Id,
  Location,
  IsDefault,
  IsDst,
  IsSolarTime,
  IsSouth,
  IsUnknownTime,
  Name,
  Note,
  SolarTime,
  Tags,
  UpdatedAt,
  Uuid,
  Count,
};

// Every accepted key and the field it names; `birth_timezone` is not one.
constexpr std::pair<std::string_view, Field> kRecordKeys[] = {
    {"bazi", Field::Bazi},
    {"baziId", Field::BaziId},
    {"bazi_id", Field::BaziId},
    {"birthLocation", Field::BirthLocation},
    {"birth_location", Field::BirthLocation},
    {"birthLatitude", Field::BirthLatitude},
    {"birth_latitude", Field::BirthLatitude},
    {"birthLongitude", Field::BirthLongitude},
    {"birth_longitude", Field::BirthLongitude},
    {"birthTime", Field::BirthTime},
    {"birth_time", Field::BirthTime},
    {"birthTimezone", Field::BirthTimezone},
    {"category", Field::Category},
    {"gender", Field::Gender},
    {"id", Field::Id},
    {"location", Field::Location},
    {"isDefault", Field::IsDefault},
    {"is_default", Field::IsDefault},
    {"isDST", Field::IsDst},
    {"isDst", Field::IsDst},
    {"is_dst", Field::IsDst},
    {"isSolarTime", Field::IsSolarTime},
    {"is_solar_time", Field::IsSolarTime},
    {"isSouth", Field::IsSouth},
    {"is_south", Field::IsSouth},
    {"isUnknownTime", Field::IsUnknownTime},
    {"is_unknown_time", Field::IsUnknownTime},
    {"name", Field::Name},
    {"note", Field::Note},
    {"solarTime", Field::SolarTime},
    {"solar_time", Field::SolarTime},
    {"tags", Field::Tags},
    {"updatedAt", Field::UpdatedAt},
    {"updated_at", Field::UpdatedAt},
    {"uuid", Field::Uuid},
};

// Exact, case-sensitive match. No match is not an error: the record decoder skips such a key
// without looking at its value.
std::optional<Field> field_of(std::string_view key) {
  for (const auto& [name, field] : kRecordKeys) {
    if (name == key) return field;
  }
  return std::nullopt;
}

// Null is not a string, so an explicit null in a plain text field refuses the record, while a
// missing key just leaves the empty default.
bool read_text(const Json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

// Null succeeds and leaves `out` as it was, which for a fresh record means absent.
bool read_optional_text(const Json& v, std::optional<std::string>& out) {
  if (v.is_null()) return true;
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

// Nothing is coerced: 0, 1, "true" and null are all refused.
bool read_bool(const Json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

// Unsigned values are tested first because they can exceed the signed range: 9223372036854775807
// is stored, while 9223372036854775808 is refused instead of wrapping to a negative id.
bool read_optional_i64(const Json& v, std::optional<std::int64_t>& out) {
  if (v.is_null()) return true;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  // Negative integers get past this test; a number written as 5.0 is a float and fails it.
  if (!v.is_number_integer()) return false;
  out = v.get<std::int64_t>();
  return true;
}

bool read_optional_coordinate(const Json& v, std::optional<BaziCoordinateData>& out) {
  if (v.is_null()) return true;
  out = BaziCoordinateData::from_json(v);
  return out.has_value();
}

// A tag: a string, else an object whose `name` is a string.
bool read_tags(const Json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  out.reserve(v.size());
  for (const Json& tag : v) {
    if (tag.is_string()) {
      out.push_back(tag.get<std::string>());
      continue;
    }
    // One unusable tag fails the whole record: ["a", {"name": "b"}] reads as a and b, but ["a", 3]
    // is refused.
    if (!tag.is_object()) return false;
    auto name = tag.find("name");
    if (name == tag.end() || !name->is_string()) return false;
    out.push_back(name->get<std::string>());
  }
  return true;
}

// Stores `v` in the member that belongs to `field`. False makes decode_bazi_record_data give up on
// the whole record, so each case decides through its reader whether null is acceptable.
bool read_field(Field field, const Json& v, BaziRecordData& r) {
  switch (field) {
    case Field::Bazi: return read_text(v, r.bazi);
    case Field::BaziId: return read_optional_i64(v, r.bazi_id);
    case Field::BirthLocation: return read_text(v, r.birth_location);
    case Field::BirthLatitude: return read_optional_coordinate(v, r.birth_latitude);
    case Field::BirthLongitude: return read_optional_coordinate(v, r.birth_longitude);
    case Field::BirthTime: return read_optional_text(v, r.birth_time);
    case Field::BirthTimezone: return read_text(v, r.birth_timezone);
    case Field::Category: return read_text(v, r.category);
    case Field::Gender: return read_text(v, r.gender);
    case Field::Id:
      // Any other JSON type is kept as it is; text_id decides later whether it can serve as an id.
      if (!v.is_null()) r.id = v;
      return true;
    case Field::Location: return read_text(v, r.location);
    case Field::IsDefault: return read_bool(v, r.is_default);
    case Field::IsDst: return read_bool(v, r.is_dst);
    case Field::IsSolarTime: return read_bool(v, r.is_solar_time);
    case Field::IsSouth: return read_bool(v, r.is_south);
    case Field::IsUnknownTime: return read_bool(v, r.is_unknown_time);
    case Field::Name: return read_text(v, r.name);
    case Field::Note: return read_optional_text(v, r.note);
    case Field::SolarTime: return read_optional_text(v, r.solar_time);
    case Field::Tags: return read_tags(v, r.tags);
    case Field::UpdatedAt: return read_optional_text(v, r.updated_at);
    case Field::Uuid: return read_optional_text(v, r.uuid);
    case Field::Count: break;
  }
  return false;
}

// A non-negative JSON integer no larger than `max`; absent counts as 0.
template <class T>
bool read_count(const Json& object, std::string_view key, T& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // The sign is checked before the unsigned read below, where -1 would otherwise become a huge
  // count. A present null fails here too, unlike an absent key.
  if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0)) return false;
  const auto n = it->get<std::uint64_t>();
  // For the 32-bit counts 4294967295 still fits and 4294967296 is refused rather than cut down to
  // 0.
  if (n > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(n);
  return true;
}

bool blank(std::string_view text) {
  return service::trim_unicode_whitespace(text).empty();
}

// Relaxed ordering is enough, as the counter only has to hand out distinct numbers and guards no
// other data. The first id is "local:1", and numbering starts over with each process.
std::string local_record_id() {
  static std::atomic<std::uint64_t> next{1};
  return std::string(kLocalRecordIdPrefix) + std::to_string(next.fetch_add(1, std::memory_order_relaxed));
}

// The text id: a numeric or non-blank text `id`, else a non-blank `uuid`,
// else `baziId`, else an id of this process.
std::string text_id(BaziRecordData& r) {
  // An `id` that is a boolean, array, object or blank text falls through to the next source: id "
  // " with uuid "u-1" gives "u-1". Text that is used keeps its surrounding whitespace.
  if (r.id) {
    // The unsigned case comes first because is_number_integer is also true for unsigned values,
    // and a large one read as signed would print as negative.
    if (r.id->is_number_unsigned()) return std::to_string(r.id->get<std::uint64_t>());
    if (r.id->is_number_integer()) return std::to_string(r.id->get<std::int64_t>());
    if (r.id->is_number_float()) return service::shortest_number_text(r.id->get<double>());
    if (r.id->is_string() && !blank(r.id->get_ref<const std::string&>())) {
      return std::move(r.id->get_ref<std::string&>());
    }
  }
  if (r.uuid && !blank(*r.uuid)) return std::move(*r.uuid);
  // Read but not moved, since public_bazi_record still needs bazi_id for server_id.
  if (r.bazi_id) return std::to_string(*r.bazi_id);
  return local_record_id();
}

std::optional<double> finite(std::optional<BaziCoordinateData>&& coordinate) {
  if (!coordinate) return std::nullopt;
  return std::move(*coordinate).finite_value();
}

// Order and duplicates are kept. The limit counts accepted tags, so blank ones use up no place: 3
// blanks followed by 12 real tags yield all 12.
std::vector<std::string> public_tags(std::vector<std::string>&& tags) {
  std::vector<std::string> out;
  for (std::string& tag : tags) {
    if (out.size() == kMaxTags) break;
    const std::string_view trimmed = service::trim_unicode_whitespace(tag);
    if (trimmed.empty()) continue;
    // The first 48 characters: cut after the 48th code point's last byte.
    std::size_t end = 0;
    // Counts code points while `end` advances in bytes, so no character is split: 60 Chinese
    // characters of three UTF-8 bytes each are cut to 48, with `end` at 144.
    for (std::size_t chars = 0; end < trimmed.size() && chars < kMaxTagChars; ++chars) {
      service::next_code_point(trimmed, end);
    }
    out.emplace_back(trimmed.substr(0, std::min(end, trimmed.size())));
  }
  return out;
}

// Absent becomes an explicit null, so the page finds the same set of keys on every record.
Json optional_json(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

Json optional_json(const std::optional<double>& number) {
  return number ? Json(*number) : Json(nullptr);
}

}  // namespace

// No field is mandatory: an empty object decodes to a record of defaults.
std::optional<BaziRecordData> decode_bazi_record_data(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  BaziRecordData record;
  std::bitset<static_cast<std::size_t>(Field::Count)> seen;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const auto field = field_of(it.key());
    if (!field) continue;
    const auto index = static_cast<std::size_t>(*field);
    // One field under two of its keys is one field given twice.
    if (seen.test(index)) return std::nullopt;
    // Marked whatever the value turns out to be, so null counts as given: {"bazi_id": null,
    // "baziId": 7} is refused.
    seen.set(index);
    if (!read_field(*field, it.value(), record)) return std::nullopt;
  }
  return record;
}

// Absent counts stay 0, so an empty object is a valid pagination of zeros.
std::optional<BaziListPaginationData> decode_bazi_list_pagination(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  BaziListPaginationData pagination;
  if (!read_count(value, "limit", pagination.limit) || !read_count(value, "page", pagination.page) ||
      !read_count(value, "total", pagination.total) || !read_count(value, "totalPages", pagination.total_pages)) {
    return std::nullopt;
  }
  return pagination;
}

std::optional<BaziListData> decode_bazi_list_data(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  BaziListData data;
  if (auto list = value.find("list"); list != value.end()) {
    // A missing `list` means no records, but a null one is refused here; `pagination` below
    // accepts null as absent.
    if (!list->is_array()) return std::nullopt;
    data.list.reserve(list->size());
    for (const Json& item : *list) {
      auto record = decode_bazi_record_data(item);
      // There is no partial list: one bad item among 20 loses the other 19 as well.
      if (!record) return std::nullopt;
      data.list.push_back(std::move(*record));
    }
  }
  if (auto pagination = value.find("pagination"); pagination != value.end() && !pagination->is_null()) {
    data.pagination = decode_bazi_list_pagination(*pagination);
    if (!data.pagination) return std::nullopt;
  }
  return data;
}

// Moves members out of `r`, which must not be used afterwards. `id` and `server_id` are settled
// separately: id "a9" with baziId 7 gives "a9" and 7.
DesktopBaziRecord public_bazi_record(BaziRecordData&& r) {
  DesktopBaziRecord out;
  out.id = text_id(r);
  out.server_id = r.bazi_id;
  // `location` only stands in when the birth location is blank; if both are filled, it is dropped.
  out.birth_location = blank(r.birth_location) ? std::move(r.location) : std::move(r.birth_location);
  out.birth_latitude = finite(std::move(r.birth_latitude));
  out.birth_longitude = finite(std::move(r.birth_longitude));
  out.tags = public_tags(std::move(r.tags));
  out.bazi = std::move(r.bazi);
  out.birth_timezone = std::move(r.birth_timezone);
  out.category = std::move(r.category);
  out.gender = std::move(r.gender);
  out.name = std::move(r.name);
  out.birth_time = std::move(r.birth_time);
  out.note = std::move(r.note);
  out.solar_time = std::move(r.solar_time);
  out.updated_at = std::move(r.updated_at);
  out.is_default = r.is_default;
  out.is_dst = r.is_dst;
  out.is_solar_time = r.is_solar_time;
  out.is_south = r.is_south;
  out.is_unknown_time = r.is_unknown_time;
  return out;
}

void to_json(Json& j, const DesktopBaziRecord& r) {
  j = Json::object();
  j["bazi"] = r.bazi;
  j["birthLatitude"] = optional_json(r.birth_latitude);
  j["birthLocation"] = r.birth_location;
  j["birthLongitude"] = optional_json(r.birth_longitude);
  j["birthTime"] = optional_json(r.birth_time);
  j["birthTimezone"] = r.birth_timezone;
  j["category"] = r.category;
  j["gender"] = r.gender;
  j["id"] = r.id;
  j["isDefault"] = r.is_default;
  j["isDST"] = r.is_dst;
  j["isSolarTime"] = r.is_solar_time;
  j["isSouth"] = r.is_south;
  j["isUnknownTime"] = r.is_unknown_time;
  j["name"] = r.name;
  j["note"] = optional_json(r.note);
  // Stays a number beside the text `id`, and is null when the service sent no baziId.
  j["serverId"] = r.server_id ? Json(*r.server_id) : Json(nullptr);
  j["solarTime"] = optional_json(r.solar_time);
  j["tags"] = r.tags;
  j["updatedAt"] = optional_json(r.updated_at);
}

// Each item goes through the record overload above; a page without records still writes `items` as
// an empty array.
void to_json(Json& j, const DesktopBaziRecordPage& page) {
  j = Json::object();
  j["items"] = page.items;
  j["limit"] = page.limit;
  j["page"] = page.page;
  j["total"] = page.total;
  j["totalPages"] = page.total_pages;
}

}  // namespace zuvo::bazi
