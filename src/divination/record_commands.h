// The sixteen divination record commands: list (keyset pages), get, save and
// delete for liuyao, meihua, qimen and xiao liu ren castings. Arguments are
// checked before the session is read, so a bad one answers its INVALID_ code
// even when signed out.
#pragma once

#include "divination/liuyao_record.h"
#include "divination/liuyao_save.h"
#include "divination/meihua_record.h"
#include "divination/qimen_record.h"
#include "divination/record_paging.h"
#include "divination/xiao_liu_ren_record.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::divination {

using DesktopLiuyaoRecordPage = RecordCursorPage<DesktopLiuyaoRecord>;
using DesktopMeihuaRecordPage = RecordCursorPage<DesktopMeihuaRecord>;
using DesktopQimenRecordPage = RecordCursorPage<DesktopQimenRecord>;
using DesktopXiaoLiuRenRecordPage = RecordCursorPage<DesktopXiaoLiuRenRecord>;

// Liuyao: own cursor and record-id codes, and a report-status filter (-2 to 2).
Deferred<DesktopLiuyaoRecordPage> list_liuyao_records(const shell::CommandEnv& env,
                                                      std::optional<std::int64_t> last_id,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::int8_t> status,
                                                      std::optional<std::string> locale);
// Asks for the report along with the record. A `record_id` below 1 answers
// INVALID_LIUYAO_RECORD_ID without a request.
Deferred<DesktopLiuyaoRecord> get_liuyao_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                std::optional<std::string> locale);
// Returns a finished Result, not a Deferred, so the caller waits for the POST. This is the one
// save that projects the stored record with its report.
Result<DesktopLiuyaoRecord> save_liuyao_record(const shell::CommandEnv& env, LiuyaoSaveInput input,
                                               std::optional<std::string> locale);
// The summary type is shared by the deletes of all four families.
Result<DesktopLiuyaoDeleteSummary> delete_liuyao_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                        std::optional<std::string> locale);

// `last_id` may be left out, but a given value must be at least 1. Only the liuyao list can filter
// by status.
Deferred<DesktopMeihuaRecordPage> list_meihua_records(const shell::CommandEnv& env,
                                                      std::optional<std::int64_t> last_id,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::string> locale);
// A bad id answers INVALID_MEIHUA_RECORD_ID here, while the delete command uses the code shared
// with qimen and xiao liu ren.
Deferred<DesktopMeihuaRecord> get_meihua_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                std::optional<std::string> locale);
// The record read back comes without its report; get_meihua_record is the call that asks for it.
Result<DesktopMeihuaRecord> save_meihua_record(const shell::CommandEnv& env, MeihuaSaveInput input,
                                               std::optional<std::string> locale);
Result<DesktopLiuyaoDeleteSummary> delete_meihua_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                        std::optional<std::string> locale);

// Every record in a page carries its whole chart, up to 262,144 bytes of compact JSON each, so a
// page can be large.
Deferred<DesktopQimenRecordPage> list_qimen_records(const shell::CommandEnv& env, std::optional<std::int64_t> last_id,
                                                    std::optional<std::uint32_t> limit,
                                                    std::optional<std::string> locale);
// Without the report: the chart is what the page opens.
Deferred<DesktopQimenRecord> get_qimen_record(const shell::CommandEnv& env, std::int64_t record_id,
                                              std::optional<std::string> locale);
// The texts are trimmed before they are checked and sent, so the stored values may differ from
// `input` in outer white space.
Result<DesktopQimenRecord> save_qimen_record(const shell::CommandEnv& env, QimenSaveInput input,
                                             std::optional<std::string> locale);
// A bad `record_id` is given the shared id code, not the INVALID_QIMEN_RECORD_ID that
// get_qimen_record answers.
Result<DesktopLiuyaoDeleteSummary> delete_qimen_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                       std::optional<std::string> locale);

// The records in a page are projected without their reports, which keeps a page to the casting
// fields.
Deferred<DesktopXiaoLiuRenRecordPage> list_xiao_liu_ren_records(const shell::CommandEnv& env,
                                                                std::optional<std::int64_t> last_id,
                                                                std::optional<std::uint32_t> limit,
                                                                std::optional<std::string> locale);
// Asks for the report too; neither the list nor the save of this family delivers it, so showing
// one needs this call.
Deferred<DesktopXiaoLiuRenRecord> get_xiao_liu_ren_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                          std::optional<std::string> locale);
// `input` is taken by value and consumed, so a caller that still needs it passes a copy.
Result<DesktopXiaoLiuRenRecord> save_xiao_liu_ren_record(const shell::CommandEnv& env, XiaoLiuRenSaveInput input,
                                                         std::optional<std::string> locale);
// Answers directly, as the saves do; only list and get are Deferred.
Result<DesktopLiuyaoDeleteSummary> delete_xiao_liu_ren_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                              std::optional<std::string> locale);

}  // namespace zuvo::divination
