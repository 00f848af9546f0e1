// The one road of the divination record requests: the paged list, the
// single-record fetch, the delete and the save, each through the request
// pipeline with the session. A method names its path, codes and label; the
// checks of its arguments come before any of these.
#pragma once

#include "account/session_store.h"
#include "divination/record_paging.h"
#include "platform/json.h"
#include "service/reply.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::divination {

inline constexpr std::size_t kRecordReplyCap = 4'194'304;
inline constexpr std::size_t kDeleteReplyCap = 1'048'576;

inline constexpr std::string_view kInvalidDivinationCursor = "INVALID_DIVINATION_CURSOR";
inline constexpr std::string_view kInvalidDivinationRecordId = "INVALID_DIVINATION_RECORD_ID";

// What one command hands to the shared road.
struct DivinationEndpoint {
  std::string path;               // after "/v1/"
  std::string_view network_code;  // ..._NETWORK_ERROR
  std::string_view failed_code;   // ..._FAILED or ..._LOAD_FAILED
  std::string_view invalid_code;  // ..._INVALID_RESPONSE (not for lists)
  std::string_view label;         // the context label of the reply sentences
};

struct DivinationListQuery {
  std::optional<std::int64_t> last_id;  // checked by the caller
  std::optional<std::uint32_t> limit;
  std::optional<std::int8_t> status;  // liuyao only; checked by the caller
};

struct DivinationListReply {
  Json reply;              // the whole reply, for divination_page_values
  std::uint32_t page_size;  // what was asked for
};

// GET with `limit`, then `lastId` and `status` when given; the reply read
// leniently under 4 MiB. An `error` that is present but no integer is a
// refusal too (the failure code), not an empty success.
Deferred<DivinationListReply> fetch_divination_list(const shell::AppHandle& app, account::AuthState& state,
                                                    const DivinationListQuery& query,
                                                    const std::optional<std::string>& locale,
                                                    const DivinationEndpoint& endpoint);

// GET of one record; its `data` (never null), read strictly under 4 MiB.
Deferred<Json> fetch_divination_record(const shell::AppHandle& app, account::AuthState& state,
                                       const std::optional<std::string>& locale, const DivinationEndpoint& endpoint);

// DELETE with {"ids":[record_id]}, sent once; `invalid_id_code` answers a
// record id below 1 before anything else.
Result<DesktopLiuyaoDeleteSummary> delete_divination_record_request(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    std::int64_t record_id,
                                                                    const std::optional<std::string>& locale,
                                                                    const DivinationEndpoint& endpoint,
                                                                    std::string_view invalid_id_code);

// POST of a checked body, sent once; the reply's `data` (never null), read
// strictly under 4 MiB. A refusal answers the service's message by `rule`.
Result<Json> post_divination_save(const shell::AppHandle& app, account::AuthState& state, const Json& body,
                                  const std::optional<std::string>& locale, const DivinationEndpoint& endpoint,
                                  service::MessageRule rule);

// Projects a fetched or saved record; a reply without a usable record
// answers the endpoint's invalid-reply code.
template <class Project>
auto projected_or_invalid(Result<Json> data, const DivinationEndpoint& endpoint, Project&& project)
    -> Result<typename std::invoke_result_t<Project&, const Json&>::value_type> {
  if (!data) return std::move(data).take_error();
  auto record = project(static_cast<const Json&>(*data));
  if (!record) return fail(std::string(endpoint.invalid_code));
  return std::move(*record);
}

}  // namespace zuvo::divination
