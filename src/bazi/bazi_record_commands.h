// The bazi archive commands: list_bazi_records (one page by category and
// search text), save_bazi_record (create or replace) and delete_bazi_record.
// Each takes the session snapshot before it looks at its arguments, so a
// signed-out call answers "AUTH_REQUIRED" whatever it asks for.
#pragma once

#include "account/session_store.h"
#include "bazi/bazi_record.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::bazi {

// The record the page saves; once cleaned, also the request body.
struct BaziRecordMutationInput {
  std::string bazi;
  double birth_latitude = 0;
  std::string birth_location;
  double birth_longitude = 0;
  std::string birth_time;
  std::string birth_timezone;
  std::string category;
  std::string gender;
  std::string id;
  bool is_dst = false;
  bool is_solar_time = false;
  bool is_south = false;
  bool is_unknown_time = false;
  std::string location;
  std::string name;
  std::string note;
  std::string solar_time;

  // All 17 members are required.
  static std::optional<std::string> read_arg(const Json& value, BaziRecordMutationInput& out);
};

// The 17 keys in their order.
Json bazi_mutation_payload(const BaziRecordMutationInput& input);

struct BaziRecordMutationSummary {
  std::string id;
};

void to_json(Json& j, const BaziRecordMutationSummary& summary);

// The page's query, before its checks.
struct BaziRecordQuery {
  std::optional<std::string> category;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> locale;
  std::optional<std::uint32_t> page;
  std::optional<std::string> search_query;
};

// Trims and checks a save input; the first failing check's code
// ("INVALID_RECORD_ID", "INVALID_RECORD_NAME", ...). `is_south` is set from
// the latitude.
Result<BaziRecordMutationInput> normalized_bazi_mutation(BaziRecordMutationInput input);

// The trimmed record id: 1 to 255 bytes of ASCII letters, digits, _ and -,
// else "INVALID_RECORD_ID". Ids the host made up for records the service sent
// without one never pass.
Result<std::string> normalized_record_id(std::string_view id);

// The commands (arguments in the table's order).
Deferred<DesktopBaziRecordPage> list_bazi_records(const shell::CommandEnv& env, std::optional<std::string> category,
                                                  std::optional<std::uint32_t> limit,
                                                  std::optional<std::string> locale,
                                                  std::optional<std::uint32_t> page,
                                                  std::optional<std::string> search_query);
Result<BaziRecordMutationSummary> save_bazi_record(const shell::CommandEnv& env, BaziRecordMutationInput input,
                                                   std::optional<std::string> locale);
Result<NoReply> delete_bazi_record(const shell::CommandEnv& env, std::string id, std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Deferred<DesktopBaziRecordPage> list_bazi_records_state(const shell::AppHandle& app, account::AuthState& state,
                                                        BaziRecordQuery query);
Result<BaziRecordMutationSummary> save_bazi_record_state(const shell::AppHandle& app, account::AuthState& state,
                                                         BaziRecordMutationInput input,
                                                         const std::optional<std::string>& locale);
Result<NoReply> delete_bazi_record_state(const shell::AppHandle& app, account::AuthState& state, std::string_view id,
                                         const std::optional<std::string>& locale);

}  // namespace zuvo::bazi
