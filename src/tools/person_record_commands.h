// The record commands of the tools whose records carry people from the bazi
// archive (lucky numbers, marriage and partnership matching, naming), each
// on the tool record frame: check the input, then list, save or delete on
// the service.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"
#include "tools/haoma_record.h"
#include "tools/hehun_record.h"
#include "tools/hehuo_record.h"
#include "tools/qiming_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

// Commands take their arguments in the command table's order.
Deferred<DesktopHaomaRecordPage> list_haoma_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HaomaListInput query);
Result<DesktopHaomaRecord> save_haoma_record(const shell::CommandEnv& env, HaomaSaveInput input,
                                             std::optional<std::string> locale);
Result<NoReply> delete_haoma_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale);

// Lists ask for the "archive" matches and keep only those.
Deferred<DesktopHehunRecordPage> list_hehun_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HehunListInput query);
Result<DesktopHehunRecord> save_hehun_record(const shell::CommandEnv& env, HehunSaveInput input,
                                             std::optional<std::string> locale);
Result<NoReply> delete_hehun_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale);

Deferred<DesktopHehuoRecordPage> list_hehuo_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                    HehuoListInput query);
Result<DesktopHehuoRecord> save_hehuo_record(const shell::CommandEnv& env, HehuoSaveInput input,
                                             std::optional<std::string> locale);
Result<NoReply> delete_hehuo_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                     std::optional<std::string> locale);

// A save answers the service's record only when it holds candidate names.
Deferred<DesktopQimingRecordPage> list_qiming_records(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      QimingListInput query);
Result<DesktopQimingRecord> save_qiming_record(const shell::CommandEnv& env, QimingSaveInput input,
                                               std::optional<std::string> locale);
Result<NoReply> delete_qiming_records(const shell::CommandEnv& env, std::vector<std::int64_t> ids,
                                      std::optional<std::string> locale);

}  // namespace zuvo::tools
