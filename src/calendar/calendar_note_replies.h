// Reading the service's calendar notes: the pure step between a list reply's
// `data` and what the page sees. No network here, so the fuzz build can link
// it on its own.
#pragma once

#include "platform/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::calendar {

inline constexpr std::size_t kMaxNoteTitleChars = 50;
inline constexpr std::size_t kMaxNoteContentChars = 300;
inline constexpr std::size_t kMaxNoteFortuneChars = 20;
inline constexpr std::uint8_t kMaxNoteScore = 100;
inline constexpr std::size_t kMaxNoteTags = 12;
inline constexpr std::size_t kMaxNoteTagChars = 32;
inline constexpr std::size_t kMaxNoteIdChars = 255;
inline constexpr std::size_t kMaxNoteTimeChars = 64;

// One note as the page sees it.
struct DesktopCalendarNote {
  std::string content;
  std::optional<std::string> created_at;
  std::string event_date;
  std::string fortune;
  std::uint8_t score = 50;
  std::vector<std::string> tags;
  std::string title;
  std::optional<std::string> updated_at;
  std::string uuid;
};

void to_json(Json& j, const DesktopCalendarNote& note);

// The tags of a server note: an array, or a text holding one; trimmed texts
// of 1 to 32 characters, at most 12, repeats kept.
std::vector<std::string> public_calendar_note_tags(const Json& item);

// One server note, or nothing when it lacks a usable id, title, content or
// event date.
std::optional<DesktopCalendarNote> public_calendar_note(const Json& item);

// The notes of a list reply's `data`, in the service's order.
std::vector<DesktopCalendarNote> public_calendar_notes(const Json& data);

}  // namespace zuvo::calendar
