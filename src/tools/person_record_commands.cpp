/*
 * Runs the list, save and delete commands of four record families on shared helpers, with
 * `ToolKind` choosing the family. A list hands over its filters and a reader for single items. A
 * save cleans the input first and returns on a fault before any request, then hands over the body
 * and two ways to build the answer: from the service's reply, or from the cleaned input and the
 * new id. A delete passes its ids straight on. Report values are not read by any of these
 * commands.
 */
#include "tools/person_record_commands.h"

#include "account/session_store.h"
#include "tools/tool_records.h"

#include <utility>

namespace zuvo::tools {

namespace {

// Returns a reference to the state held in `env`, not a copy, so the save and delete commands work
// on the same session.
account::AuthState& session(const shell::CommandEnv& env) {
  return env.states.get<account::AuthState>();
}

}  // namespace

Deferred<DesktopHaomaRecordPage> list_haoma_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HaomaListInput query) {
  // The item reader captures nothing, so it does not depend on the locals of this call, which
  // returns a deferred page.
  return list_family_records<DesktopHaomaRecord>(env, locale, ToolKind::Haoma, query.common(),
                                                 [](const Json& item) { return public_haoma_record(item, false); });
}

Result<DesktopHaomaRecord> save_haoma_record(const shell::CommandEnv& env, HaomaSaveInput input,
                                             std::optional<std::string> locale) {
  auto cleaned = normalized_haoma_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The body and the fallback record both come from `cleaned`, so the page sees the normalized
  // values that were sent and not the raw input. The fallback holds `cleaned` by reference and
  // must not be used after this call returns.
  return save_tool_record<DesktopHaomaRecord>(
      env.app, session(env), locale, tool_family(ToolKind::Haoma), haoma_save_payload(*cleaned),
      [](const Json& data) { return public_haoma_record(data, false); },
      [&](std::int64_t id) { return haoma_record_from_input(id, *cleaned); });
}

Result<NoReply> delete_haoma_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale) {
  // The ids are not checked here; any rule about their number or range belongs to the shared
  // delete.
  return delete_tool_records(env.app, session(env), locale, tool_family(ToolKind::Haoma), ids);
}

Deferred<DesktopHehunRecordPage> list_hehun_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HehunListInput query) {
  // The paging still counts the other match types the service sent.
  return list_family_records<DesktopHehunRecord>(env, locale, ToolKind::Hehun, query.common(),
                                                 [](const Json& item) -> std::optional<DesktopHehunRecord> {
                                                   // The projection accepts items of any match type, so
                                                   // the filter has to be applied here, after reading.
                                                   auto record = public_hehun_record(item, false);
                                                   if (record && record->match_type != "archive") return std::nullopt;
                                                   return record;
                                                 });
}

Result<DesktopHehunRecord> save_hehun_record(const shell::CommandEnv& env, HehunSaveInput input,
                                             std::optional<std::string> locale) {
  // Cleaning also refuses a pair that is one and the same person, so such a pair is never sent.
  auto cleaned = normalized_hehun_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // No match type filter is applied to the reply, unlike in the list above.
  return save_tool_record<DesktopHehunRecord>(
      env.app, session(env), locale, tool_family(ToolKind::Hehun), hehun_save_payload(*cleaned),
      [](const Json& data) { return public_hehun_record(data, false); },
      [&](std::int64_t id) { return hehun_record_from_input(id, *cleaned); });
}

Result<NoReply> delete_hehun_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale) {
  return delete_tool_records(env.app, session(env), locale, tool_family(ToolKind::Hehun), ids);
}

Deferred<DesktopHehuoRecordPage> list_hehuo_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HehuoListInput query) {
  return list_family_records<DesktopHehuoRecord>(env, locale, ToolKind::Hehuo, query.common(),
                                                 [](const Json& item) { return public_hehuo_record(item, false); });
}

Result<DesktopHehuoRecord> save_hehuo_record(const shell::CommandEnv& env, HehuoSaveInput input,
                                             std::optional<std::string> locale) {
  // Person count, profiles, duplicates and partnership type are all settled here, since the
  // payload writer repeats none of these checks.
  auto cleaned = normalized_hehuo_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  return save_tool_record<DesktopHehuoRecord>(
      env.app, session(env), locale, tool_family(ToolKind::Hehuo), hehuo_save_payload(*cleaned),
      [](const Json& data) { return public_hehuo_record(data, false); },
      [&](std::int64_t id) { return hehuo_record_from_input(id, *cleaned); });
}

Result<NoReply> delete_hehuo_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale) {
  return delete_tool_records(env.app, session(env), locale, tool_family(ToolKind::Hehuo), ids);
}

Deferred<DesktopQimingRecordPage> list_qiming_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      QimingListInput query) {
  // The naming type is a filter of this family alone, so it travels beside the common filters,
  // through the extra key callback below.
  const std::optional<std::string> naming_type = query.naming_type;
  // The key callback refers to the local `naming_type` and can be used only until this function
  // returns. It answers a result because a bad filter must end in an error rather than in an
  // unfiltered list.
  return list_family_records<DesktopQimingRecord>(
      env, locale, ToolKind::Qiming, query.common(), [](const Json& item) { return public_qiming_record(item, false); },
      [&naming_type]() -> Result<std::vector<QueryPair>> {
        auto type = normalized_qiming_type_filter(naming_type);
        if (!type) return std::move(type).take_error();
        std::vector<QueryPair> keys;
        // Without a filter the key is left out altogether and the list of extra keys stays empty.
        if (*type) keys.emplace_back("namingType", std::move(**type));
        return keys;
      });
}

Result<DesktopQimingRecord> save_qiming_record(const shell::CommandEnv& env, QimingSaveInput input,
                                               std::optional<std::string> locale) {
  auto cleaned = normalized_qiming_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  return save_tool_record<DesktopQimingRecord>(
      env.app, session(env), locale, tool_family(ToolKind::Qiming), qiming_save_payload(*cleaned),
      [](const Json& data) -> std::optional<DesktopQimingRecord> {
        // A reply without candidate names (an id alone) is answered from the input.
        auto record = public_qiming_record(data, false);
        // Giving nothing here makes the save use the second builder, so the page still gets the
        // names it has just saved.
        if (record && record->selected_names.empty()) return std::nullopt;
        return record;
      },
      [&](std::int64_t id) { return qiming_record_from_input(id, *cleaned); });
}

Result<NoReply> delete_qiming_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                      std::optional<std::string> locale) {
  // Like the other deletes, this differs only in the family it names.
  return delete_tool_records(env.app, session(env), locale, tool_family(ToolKind::Qiming), ids);
}

}  // namespace zuvo::tools
