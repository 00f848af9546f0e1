/*
 * Runs the list, save and delete commands of three record tools, which differ mainly in the
 * checks, payload and projection they plug into shared helpers. Lists turn the query into a
 * checked plan and pass it on with a function that maps each item to a record. Saves clean the
 * input first, then build both the request body and the local record from that same cleaned value.
 * Deletes hand their ids straight to the shared helper. Input that fails a list or save check
 * returns its error before the helper that takes the session is called.
 */
#include "tools/record_commands.h"

#include "account/session_store.h"
#include "tools/tool_records.h"

#include <utility>

namespace zuvo::tools {

// The projection lambda captures nothing, so it holds no reference to this function's locals when
// the deferred result outlives the call. Keep it that way when changing it. Passing `false` leaves
// the report values out of list rows.
Deferred<DesktopTaohuaRecordPage> list_taohua_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      TaohuaListInput query) {
  const ToolFamily& family = tool_family(ToolKind::Taohua);
  auto plan = checked_tool_list(family, query.common());
  if (!plan) return std::move(plan).take_error();
  return list_tool_records<DesktopTaohuaRecord>(env.app, env.states.get<account::AuthState>(), locale, family,
                                                std::move(*plan),
                                                [](const Json& item) { return public_taohua_record(item, false); });
}

// Hands over two ways to get the record: one reads the service's data, the other builds it from an
// id and the cleaned input. The second captures `cleaned` by reference, so it may only be used
// while this call is running.
Result<DesktopTaohuaRecord> save_taohua_record(const shell::CommandEnv& env, TaohuaSaveInput input,
                                               std::optional<std::string> locale) {
  auto cleaned = normalized_taohua_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  return save_tool_record<DesktopTaohuaRecord>(
      env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Taohua),
      taohua_save_payload(*cleaned), [](const Json& data) { return public_taohua_record(data, false); },
      [&](std::int64_t id) { return taohua_record_from_input(id, *cleaned); });
}

Result<NoReply> delete_taohua_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                      std::optional<std::string> locale) {
  return delete_tool_records(env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Taohua), ids);
}

Deferred<DesktopKlineRecordPage> list_kline_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    KlineListInput query) {
  const ToolFamily& family = tool_family(ToolKind::Kline);
  // The query is put together by hand with its last two members empty, whereas the other two lists
  // use `query.common()`. Only the last id, the limit and the status come from the caller.
  auto plan = checked_tool_list(family, ToolListQuery{query.last_id, query.limit, std::move(query.status), {}, {}});
  if (!plan) return std::move(plan).take_error();
  return list_tool_records<DesktopKlineRecord>(env.app, env.states.get<account::AuthState>(), locale, family,
                                               std::move(*plan),
                                               [](const Json& item) { return public_kline_record(item, false); });
}

Result<DesktopKlineRecord> save_kline_record(const shell::CommandEnv& env, KlineSaveInput input,
                                             std::optional<std::string> locale) {
  auto cleaned = normalized_kline_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  return save_tool_record<DesktopKlineRecord>(
      env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Kline), kline_save_payload(*cleaned),
      [](const Json& data) { return public_kline_record(data, false); },
      [&](std::int64_t id) { return kline_record_from_input(*cleaned, id); });
}

Result<NoReply> delete_kline_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale) {
  return delete_tool_records(env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Kline), ids);
}

Deferred<DesktopDreamRecordPage> list_dream_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    DreamListInput query) {
  const ToolFamily& family = tool_family(ToolKind::Dream);
  auto plan = checked_tool_list(family, query.common());
  if (!plan) return std::move(plan).take_error();
  return list_tool_records<DesktopDreamRecord>(env.app, env.states.get<account::AuthState>(), locale, family,
                                               std::move(*plan),
                                               [](const Json& item) { return public_dream_record(item, false); });
}

// The body and the fallback record are small enough to be written here instead of in helpers. Both
// must read from `cleaned`, not from `input`, which has been moved from.
Result<DesktopDreamRecord> save_dream_record(const shell::CommandEnv& env, DreamSaveInput input,
                                             std::optional<std::string> locale) {
  auto cleaned = normalized_dream_save_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  Json body = Json::object();
  body["dreamContent"] = cleaned->dream_content;
  body["dreamDate"] = cleaned->dream_date;
  return save_tool_record<DesktopDreamRecord>(
      env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Dream), body,
      [](const Json& data) { return public_dream_record(data, false); },
      [&](std::int64_t id) {
        DesktopDreamRecord record;
        record.id = id;
        // Without a server time the dream's own date stands in as `created_at`, so a record built
        // this way is dated by the dream and not by the moment of saving.
        record.created_at = cleaned->dream_date;
        record.dream_content = cleaned->dream_content;
        return record;
      });
}

// Nothing is checked at this level; the ids go on as received, and the helper's Result is returned
// unchanged.
Result<NoReply> delete_dream_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale) {
  return delete_tool_records(env.app, env.states.get<account::AuthState>(), locale, tool_family(ToolKind::Dream), ids);
}

}  // namespace zuvo::tools
