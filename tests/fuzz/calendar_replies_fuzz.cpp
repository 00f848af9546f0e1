// libFuzzer target: arbitrary bytes as a calendar note list or save `data`
// and as a country or city reply of the place directory. Reading never
// throws; a projected note keeps its caps (id rule, title, content, fortune,
// 0 to 100 score, at most 12 tags of 1 to 32 characters, an event date that
// starts with a real date key); a decoded region reply was an array of
// objects whose known keys held their types, and a kept country or city
// holds the filters' rules. The page writes everything as strict UTF-8.
#include "calendar/calendar_note_replies.h"
#include "calendar/region_replies.h"
#include "record_fuzz_checks.h"
#include "service/input_checks.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::calendar;
using fuzz::optional_within;
using fuzz::require;
using fuzz::text_within;

void check_note(const DesktopCalendarNote& note) {
  require(note.uuid.size() <= kMaxNoteIdChars && service::valid_record_id(note.uuid));
  require(text_within(note.title, kMaxNoteTitleChars));
  require(text_within(note.content, kMaxNoteContentChars));
  require(note.fortune.empty() || text_within(note.fortune, kMaxNoteFortuneChars));
  require(note.score <= kMaxNoteScore);
  require(text_within(note.event_date, kMaxNoteTimeChars) && note.event_date.size() >= 10);
  require(service::normalized_prediction_date(std::string_view(note.event_date).substr(0, 10)).ok());
  require(optional_within(note.created_at, kMaxNoteTimeChars));
  require(optional_within(note.updated_at, kMaxNoteTimeChars));
  require(note.tags.size() <= kMaxNoteTags);
  for (const std::string& tag : note.tags) require(text_within(tag, kMaxNoteTagChars));
  (void)Json(note).dump();
}

void check_notes(const Json& value) {
  const auto notes = public_calendar_notes(value);
  // Never more notes than the array they came from.
  const Json* items = value.is_array() ? &value : nullptr;
  if (items == nullptr && value.is_object()) {
    for (const char* key : {"list", "items", "notes"}) {
      if (value.contains(key)) {
        items = &value.at(key);
        break;
      }
    }
  }
  if (!notes.empty()) require(items != nullptr && items->is_array() && notes.size() <= items->size());
  for (const auto& note : notes) check_note(note);
  if (auto one = public_calendar_note(value)) check_note(*one);
}

// A decoded reply held only objects whose present known keys had their types.
void check_decoded_shape(const Json& value, std::size_t decoded, std::initializer_list<const char*> text_keys) {
  require(value.is_array() && value.size() == decoded);
  for (const Json& element : value) {
    require(element.is_object());
    for (const char* key : text_keys) require(!element.contains(key) || element.at(key).is_string());
    if (element.contains("geonameid")) {
      const Json& id = element.at("geonameid");
      require(id.is_null() || id.is_number_integer());
    }
  }
}

void check_regions(const Json& value) {
  if (auto countries = decode_region_countries(value)) {
    check_decoded_shape(value, countries->size(), {"iso", "name"});
    for (auto& data : *countries) {
      const auto country = public_region_country(std::move(data));
      if (!country) continue;
      require(country->iso.size() == 2);
      for (char c : country->iso) require(c >= 'A' && c <= 'Z');
      require(text_within(country->name, kMaxRegionNameChars));
      (void)Json(*country).dump();
    }
  } else {
    require(!value.is_array() || !value.empty());
  }
  if (auto cities = decode_region_cities(value)) {
    check_decoded_shape(value, cities->size(),
                        {"alternatenames", "asciiname", "countryCode", "name", "timezone"});
    for (auto& data : *cities) {
      const auto city = public_region_city(std::move(data));
      if (!city) continue;
      require(std::isfinite(city->latitude) && std::fabs(city->latitude) <= 90);
      require(std::isfinite(city->longitude) && std::fabs(city->longitude) <= 180);
      require(text_within(city->name, kMaxRegionNameChars));
      require(!city->timezone.empty() && city->timezone.size() <= kMaxRegionTimezoneBytes &&
              service::trim_unicode_whitespace(city->timezone).size() == city->timezone.size());
      (void)Json(*city).dump();
    }
  } else {
    require(!value.is_array() || !value.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The page's search text, from the same bytes.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto query = normalized_region_query(text)) {
    const std::size_t chars = service::code_point_count(*query);
    require(chars >= 2 && chars <= 100 && !service::contains_control_character(*query));
    require(service::trim_unicode_whitespace(*query).size() == query->size());
  }
  if (auto code = normalized_country_code(text)) require(code->size() == 2);

  const auto value = fuzz::reply_of(data, size);
  if (!value) return 0;
  check_notes(*value);
  for (const char* key : {"list", "items", "notes"}) {
    if (value->is_object() && value->contains(key)) check_notes(value->at(key));
  }
  check_regions(*value);
  return 0;
}
