/*
 * Picks the usable notes out of a list reply that may come in several shapes.
 * public_calendar_notes finds the array and passes its elements to public_calendar_note, leaving
 * out those that yield nothing, so one bad note does not spoil the list. A required field that
 * fails rejects its note, while the others fall back to a default, an empty value or null.
 */
#include "calendar/calendar_note_replies.h"

#include "service/input_checks.h"
#include "service/json_readers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zuvo::calendar {

using namespace service;

namespace {

constexpr std::uint8_t kDefaultScore = 50;
constexpr std::size_t kDateKeyBytes = 10;

// An event date of the service: at least a date key, and its first ten bytes a real one.
bool has_date_key_prefix(std::string_view text) {
  if (text.size() < kDateKeyBytes) return false;
  // A continuation byte in eleventh place means the cut after ten bytes would split a character.
  // In "2024-05-01T08:00:00Z" that byte is "T", so "2024-05-01" goes on to the date check.
  if (text.size() > kDateKeyBytes && (static_cast<unsigned char>(text[kDateKeyBytes]) & 0xC0) == 0x80) return false;
  return normalized_prediction_date(text.substr(0, kDateKeyBytes)).ok();
}

}  // namespace

void to_json(Json& j, const DesktopCalendarNote& note) {
  // An absent time is sent as an explicit null, so the key is present either way.
  const auto or_null = [](const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); };
  j = Json::object();
  j["content"] = note.content;
  j["createdAt"] = or_null(note.created_at);
  j["eventDate"] = note.event_date;
  j["fortune"] = note.fortune;
  j["score"] = note.score;
  j["tags"] = note.tags;
  j["title"] = note.title;
  j["updatedAt"] = or_null(note.updated_at);
  j["uuid"] = note.uuid;
}

std::vector<std::string> public_calendar_note_tags(const Json& item) {
  std::vector<std::string> tags;
  const Json* field = json_field(item, {"tags"});
  if (field == nullptr) return tags;
  // Declared out here because field may point into it until the function ends.
  std::optional<Json> parsed;
  if (field->is_string()) {
    parsed = parsed_jsonish(*field);
    if (parsed) field = &*parsed;
  }
  if (!field->is_array()) return tags;
  for (const Json& element : *field) {
    // Only kept tags count towards the cap; an unusable element takes no place.
    if (tags.size() == kMaxNoteTags) break;
    if (!element.is_string()) continue;
    const std::string_view tag = trim_unicode_whitespace(element.get_ref<const std::string&>());
    const std::size_t chars = code_point_count(tag);
    if (chars >= 1 && chars <= kMaxNoteTagChars) tags.emplace_back(tag);
  }
  return tags;
}

std::optional<DesktopCalendarNote> public_calendar_note(const Json& item) {
  DesktopCalendarNote note;
  auto uuid = json_text(item, {"uuid"}, kMaxNoteIdChars);
  if (!uuid || !valid_record_id(*uuid)) return std::nullopt;
  auto title = json_text(item, {"title"}, kMaxNoteTitleChars);
  if (!title) return std::nullopt;
  auto content = json_text(item, {"content"}, kMaxNoteContentChars);
  if (!content) return std::nullopt;
  auto event_date = json_text(item, {"eventDate", "event_date"}, kMaxNoteTimeChars);
  if (!event_date || !has_date_key_prefix(*event_date)) return std::nullopt;
  const auto score = json_i64(item, {"score"});
  // The range is tested before the cast, which would turn 300 into 44. 0 and 100 are kept; 101, -1
  // or a missing score gives 50.
  note.score = score && *score >= 0 && *score <= kMaxNoteScore ? static_cast<std::uint8_t>(*score) : kDefaultScore;
  note.created_at = json_text(item, {"createdAt", "created_at"}, kMaxNoteTimeChars);
  note.fortune = json_text(item, {"fortune"}, kMaxNoteFortuneChars).value_or("");
  note.tags = public_calendar_note_tags(item);
  note.updated_at = json_text(item, {"updatedAt", "updated_at"}, kMaxNoteTimeChars);
  note.uuid = std::move(*uuid);
  note.title = std::move(*title);
  note.content = std::move(*content);
  note.event_date = std::move(*event_date);
  return note;
}

std::vector<DesktopCalendarNote> public_calendar_notes(const Json& data) {
  const Json* items = &data;
  // Null data is not searched: it stays in items, fails the array test below and gives an empty
  // list.
  if (!data.is_null() && !data.is_array()) items = json_field(data, {"list", "items", "notes"});
  std::vector<DesktopCalendarNote> notes;
  if (items == nullptr || !items->is_array()) return notes;
  for (const Json& item : *items) {
    if (auto note = public_calendar_note(item)) notes.push_back(std::move(*note));
  }
  return notes;
}

}  // namespace zuvo::calendar
