// The one road of every tool record family's list, save and delete: the
// requests through the pipeline with the session, the service's refusals and
// the save's fallback to the input. A family adds its input records, its
// checks, its request body and its projection of a server item.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"
#include "tools/tool_paging.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace zuvo::tools {

inline constexpr std::size_t kToolListReplyCap = 4'194'304;
inline constexpr std::size_t kToolWriteReplyCap = 1'048'576;

// The list GET with the session: the whole reply after the 401 rule, the
// 4 MiB cap and the service's refusal (an `error` that is present but cannot
// be read as an integer is a refusal too).
Deferred<Json> fetch_tool_list(const shell::AppHandle& app, account::AuthState& state,
                               const std::optional<std::string>& locale, const ToolFamily& family, ToolListPlan plan);

template <class Record, class Project>
Deferred<RecordCursorPage<Record>> list_tool_records(const shell::AppHandle& app, account::AuthState& state,
                                                     const std::optional<std::string>& locale, const ToolFamily& family,
                                                     ToolListPlan plan, Project project) {
  const std::uint32_t asked = plan.page_size;
  return fetch_tool_list(app, state, locale, family, std::move(plan))
      .then([asked, project = std::move(project)](Result<Json> reply) -> Result<RecordCursorPage<Record>> {
        if (!reply) return std::move(reply).take_error();
        return tool_record_page<Record>(*reply, asked, project);
      });
}

// The save POST of a checked body, sent once; the reply's `data`, never null.
Result<Json> post_tool_save(const shell::AppHandle& app, account::AuthState& state,
                            const std::optional<std::string>& locale, const ToolFamily& family, const Json& body);

// `data`'s `id` when it is at least 1.
std::optional<std::int64_t> saved_record_id(const Json& data);

// The saved record: `data` projected (`project(const Json&) ->
// std::optional<Record>`), else the record built from the input with
// `data`'s id (`from_id(std::int64_t) -> Record`), else the invalid-reply code.
template <class Record, class Project, class FromId>
Result<Record> save_tool_record(const shell::AppHandle& app, account::AuthState& state,
                                const std::optional<std::string>& locale, const ToolFamily& family, const Json& body,
                                Project&& project, FromId&& from_id) {
  auto data = post_tool_save(app, state, locale, family, body);
  if (!data) return std::move(data).take_error();
  if (std::optional<Record> record = project(static_cast<const Json&>(*data))) return std::move(*record);
  if (auto id = saved_record_id(*data)) return from_id(*id);
  return fail(family.code("SAVE_INVALID_RESPONSE"));
}

// The delete: the ids checked, then DELETE with {"ids":[...]} in the given
// order, sent once; `data` is not read.
Result<NoReply> delete_tool_records(const shell::AppHandle& app, account::AuthState& state,
                                    const std::optional<std::string>& locale, const ToolFamily& family,
                                    std::span<const std::int64_t> ids);

// A family's list as a command runs it: the list checks (with the family's
// own filter), then the list with the session of `env`.
template <class Record, class Project>
Deferred<RecordCursorPage<Record>> list_family_records(const shell::CommandEnv& env,
                                                       const std::optional<std::string>& locale, ToolKind kind,
                                                       const ToolListQuery& query, Project project,
                                                       const ToolListHook& family_filter = {}) {
  const ToolFamily& family = tool_family(kind);
  auto plan = checked_tool_list(family, query, family_filter);
  if (!plan) return std::move(plan).take_error();
  return list_tool_records<Record>(env.app, env.states.get<account::AuthState>(), locale, family, std::move(*plan),
                                   std::move(project));
}

}  // namespace zuvo::tools
