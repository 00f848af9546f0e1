// The prediction note commands: list one page of a chart's notes (keyset
// cursor), create, update and delete a note. Arguments are checked before the
// session is read; nothing is kept locally.
#pragma once

#include "account/session_store.h"
#include "bazi/prediction_note.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::bazi {

struct PredictionNoteQuery {
  std::int64_t bazi_id = 0;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> locale;
};

// The page of one list reply's `data`, for a request of `requested_limit`.
// Items the projection drops are left out; the paging fallbacks count the
// service's items as sent, so a dropped item hides no later page.
DesktopBaziPredictionNotePage prediction_note_page(const Json& data, std::uint32_t requested_limit);

// The commands (arguments in the table's order).
Deferred<DesktopBaziPredictionNotePage> list_bazi_prediction_notes(const shell::CommandEnv& env,
                                                                   std::int64_t bazi_id,
                                                                   std::optional<std::int64_t> last_id,
                                                                   std::optional<std::uint32_t> limit,
                                                                   std::optional<std::string> locale);
Result<DesktopBaziPredictionNote> create_bazi_prediction_note(const shell::CommandEnv& env,
                                                              BaziPredictionNoteCreateInput input,
                                                              std::optional<std::string> locale);
Result<DesktopBaziPredictionNote> update_bazi_prediction_note(const shell::CommandEnv& env, std::int64_t id,
                                                              BaziPredictionNoteUpdateInput input,
                                                              std::optional<std::string> locale);
Result<NoReply> delete_bazi_prediction_note(const shell::CommandEnv& env, std::int64_t id,
                                            std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Deferred<DesktopBaziPredictionNotePage> list_bazi_prediction_notes_state(const shell::AppHandle& app,
                                                                         account::AuthState& state,
                                                                         PredictionNoteQuery query);
Result<DesktopBaziPredictionNote> create_bazi_prediction_note_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    BaziPredictionNoteCreateInput input,
                                                                    const std::optional<std::string>& locale);
Result<DesktopBaziPredictionNote> update_bazi_prediction_note_state(const shell::AppHandle& app,
                                                                    account::AuthState& state, std::int64_t id,
                                                                    BaziPredictionNoteUpdateInput input,
                                                                    const std::optional<std::string>& locale);
Result<NoReply> delete_bazi_prediction_note_state(const shell::AppHandle& app, account::AuthState& state,
                                                  std::int64_t id, const std::optional<std::string>& locale);

}  // namespace zuvo::bazi
