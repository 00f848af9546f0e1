// Calendar notes on the service: list_calendar_notes (the notes of a time
// range), save_calendar_note (create, or update when the input names a note)
// and delete_calendar_note. Each checks its arguments before it reads the
// session, so bad input answers its code signed in or not and sends nothing.
#pragma once

#include "account/session_store.h"
#include "calendar/calendar_note_replies.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::calendar {

// The note the page saves; once normalised, also the request body.
struct CalendarNoteMutationInput {
  std::string content;
  std::string event_date;
  std::string fortune;
  std::uint8_t score = 0;
  std::vector<std::string> tags;
  std::string title;
  std::optional<std::string> uuid;

  // An object, or an array of the values in key order with the trailing
  // `uuid` optional; every member but `uuid` is required.
  static std::optional<std::string> read_arg(const Json& value, CalendarNoteMutationInput& out);
};

struct CalendarNoteMutationSummary {
  std::string uuid;
};

void to_json(Json& j, const CalendarNoteMutationSummary& summary);

// The camelCase body of a save; `uuid` only when present.
Json calendar_note_payload(const CalendarNoteMutationInput& input);

// Trims and checks a save input; the first failing check answers
// INVALID_CALENDAR_NOTE_TITLE, _CONTENT, _DATE, _SCORE, _ID or _TAGS. Tags are
// trimmed, blank and repeated ones dropped, and cut at 12.
Result<CalendarNoteMutationInput> normalized_calendar_note_input(CalendarNoteMutationInput input);

// The commands (arguments in the table's order).
Result<std::vector<DesktopCalendarNote>> list_calendar_notes(const shell::CommandEnv& env, std::string start_at,
                                                             std::string end_at, std::optional<std::string> locale);
Result<CalendarNoteMutationSummary> save_calendar_note(const shell::CommandEnv& env, CalendarNoteMutationInput input,
                                                       std::optional<std::string> locale);
Result<NoReply> delete_calendar_note(const shell::CommandEnv& env, std::string uuid, std::optional<std::string> locale);

// The same on a given session state.
Result<std::vector<DesktopCalendarNote>> list_calendar_notes_state(const shell::AppHandle& app,
                                                                   account::AuthState& state, std::string_view start_at,
                                                                   std::string_view end_at,
                                                                   const std::optional<std::string>& locale);
Result<CalendarNoteMutationSummary> save_calendar_note_state(const shell::AppHandle& app, account::AuthState& state,
                                                             CalendarNoteMutationInput input,
                                                             const std::optional<std::string>& locale);
Result<NoReply> delete_calendar_note_state(const shell::AppHandle& app, account::AuthState& state,
                                           std::string_view uuid, const std::optional<std::string>& locale);

}  // namespace zuvo::calendar
