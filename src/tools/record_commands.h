// The record commands of the life-reading tools, each on the tool record
// frame: check the input, then list, save or delete on the service.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"
#include "tools/dream_record.h"
#include "tools/kline_record.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

// Commands take their arguments in the command table's order.
Deferred<DesktopTaohuaRecordPage> list_taohua_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      TaohuaListInput query);
// `input` is taken by value and consumed by the check. A refused input comes back as an error
// Result, with no record and no save attempted.
Result<DesktopTaohuaRecord> save_taohua_record(const shell::CommandEnv& env, TaohuaSaveInput input,
                                               std::optional<std::string> locale);
Result<NoReply> delete_taohua_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                      std::optional<std::string> locale);

// Returns Deferred, unlike the save and delete commands, which return a Result. A query that fails
// its check still comes back through the same return type, as an error.
Deferred<DesktopKlineRecordPage> list_kline_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    KlineListInput query);
// The locale comes last here and in the deletes, but before the query in the lists, so the order
// must be watched when a command is added or called directly.
Result<DesktopKlineRecord> save_kline_record(const shell::CommandEnv& env, KlineSaveInput input,
                                             std::optional<std::string> locale);
Result<NoReply> delete_kline_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale);

Deferred<DesktopDreamRecordPage> list_dream_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    DreamListInput query);
// The returned record has no report values, because the server data is projected without them.
Result<DesktopDreamRecord> save_dream_record(const shell::CommandEnv& env, DreamSaveInput input,
                                             std::optional<std::string> locale);
// Gives no record back; success carries only an empty reply.
Result<NoReply> delete_dream_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale);

}  // namespace zuvo::tools
