/*
 * Runs list, get, save and delete for four record families through one shared function per action.
 * A family is a constant table of endpoints, error codes and switches; the public commands choose
 * the table and the projection that turns server JSON into a typed record. List and get send a
 * request and finish in a continuation, while save and delete return their result directly. List,
 * get and save make their argument checks before they look up the session, and a new check has to
 * keep that order.
 */
#include "divination/record_commands.h"

#include "account/session_store.h"
#include "divination/record_requests.h"

#include <utility>

namespace zuvo::divination {

namespace {

using service::MessageRule;

// Everything a family's four commands hand to the shared road.
struct RecordFamily {
  DivinationEndpoint list;
  DivinationEndpoint record;  // its path is followed by the record id
  DivinationEndpoint save;
  DivinationEndpoint remove;
  std::string_view invalid_cursor;
  // Get and delete have separate codes because meihua, qimen and xiao liu ren use a shared one for
  // delete; liuyao uses its own for both.
  std::string_view invalid_record_id;     // get
  std::string_view invalid_delete_id;     // delete
  MessageRule save_rule;
  // Whether the record read back after a save is projected with its report.
  bool save_includes_content;
  ItemLocation items;
};

// The values are positional: the endpoints come as list, record, save, remove, and they have the
// same type, so a swap would still compile. Only this family reads its save back with content,
// passes MessageRule::Typed and uses ItemLocation::ContainerOnly.
const RecordFamily kLiuyao{
    {"liuyao", "LIUYAO_RECORDS_NETWORK_ERROR", "LIUYAO_RECORDS_LOAD_FAILED", "", "六爻档案"},
    {"liuyao/report/", "LIUYAO_RECORD_NETWORK_ERROR", "LIUYAO_RECORD_LOAD_FAILED", "LIUYAO_RECORD_INVALID_RESPONSE",
     "六爻报告"},
    {"liuyao", "LIUYAO_SAVE_NETWORK_ERROR", "LIUYAO_SAVE_FAILED", "LIUYAO_SAVE_INVALID_RESPONSE", "六爻保存"},
    {"liuyao", "LIUYAO_DELETE_NETWORK_ERROR", "LIUYAO_DELETE_FAILED", "LIUYAO_DELETE_INVALID_RESPONSE", "六爻删除"},
    "INVALID_LIUYAO_CURSOR",
    "INVALID_LIUYAO_RECORD_ID",
    "INVALID_LIUYAO_RECORD_ID",
    MessageRule::Typed,
    true,
    ItemLocation::ContainerOnly};

// List, save and delete use the bare path; only the get path goes on, so record 42 is requested at
// "meihua-yishu/report/42".
const RecordFamily kMeihua{
    {"meihua-yishu", "MEIHUA_RECORDS_NETWORK_ERROR", "MEIHUA_RECORDS_LOAD_FAILED", "", "梅花易数档案"},
    {"meihua-yishu/report/", "MEIHUA_RECORD_NETWORK_ERROR", "MEIHUA_RECORD_LOAD_FAILED",
     "MEIHUA_RECORD_INVALID_RESPONSE", "梅花易数档案"},
    {"meihua-yishu", "MEIHUA_SAVE_NETWORK_ERROR", "MEIHUA_SAVE_FAILED", "MEIHUA_SAVE_INVALID_RESPONSE",
     "梅花易数保存"},
    {"meihua-yishu", "MEIHUA_DELETE_NETWORK_ERROR", "MEIHUA_DELETE_FAILED", "MEIHUA_DELETE_INVALID_RESPONSE",
     "梅花易数删除"},
    kInvalidDivinationCursor,
    "INVALID_MEIHUA_RECORD_ID",
    kInvalidDivinationRecordId,
    MessageRule::PassedThrough,
    false,
    ItemLocation::Generic};

// Record 42 is requested at "qimen/42". The content switch is off here and get_qimen_record passes
// false as well, so none of the qimen commands in this table's family returns a report.
const RecordFamily kQimen{
    {"qimen", "QIMEN_RECORDS_NETWORK_ERROR", "QIMEN_RECORDS_LOAD_FAILED", "", "奇门遁甲档案"},
    // A single chart has no "report/" segment.
    {"qimen/", "QIMEN_RECORD_NETWORK_ERROR", "QIMEN_RECORD_LOAD_FAILED", "QIMEN_RECORD_INVALID_RESPONSE",
     "奇门遁甲档案"},
    {"qimen", "QIMEN_SAVE_NETWORK_ERROR", "QIMEN_SAVE_FAILED", "QIMEN_SAVE_INVALID_RESPONSE", "奇门遁甲保存"},
    {"qimen", "QIMEN_DELETE_NETWORK_ERROR", "QIMEN_DELETE_FAILED", "QIMEN_DELETE_INVALID_RESPONSE", "奇门遁甲删除"},
    kInvalidDivinationCursor,
    "INVALID_QIMEN_RECORD_ID",
    kInvalidDivinationRecordId,
    MessageRule::PassedThrough,
    false,
    ItemLocation::Generic};

// The paths spell the name with hyphens and the codes shorten it to XIAOLIU, so neither can be
// derived from the other.
const RecordFamily kXiaoLiuRen{
    {"xiao-liu-ren", "XIAOLIU_RECORDS_NETWORK_ERROR", "XIAOLIU_RECORDS_LOAD_FAILED", "", "小六壬档案"},
    {"xiao-liu-ren/report/", "XIAOLIU_RECORD_NETWORK_ERROR", "XIAOLIU_RECORD_LOAD_FAILED",
     "XIAOLIU_RECORD_INVALID_RESPONSE", "小六壬档案"},
    {"xiao-liu-ren", "XIAOLIU_SAVE_NETWORK_ERROR", "XIAOLIU_SAVE_FAILED", "XIAOLIU_SAVE_INVALID_RESPONSE",
     "小六壬保存"},
    {"xiao-liu-ren", "XIAOLIU_DELETE_NETWORK_ERROR", "XIAOLIU_DELETE_FAILED", "XIAOLIU_DELETE_INVALID_RESPONSE",
     "小六壬删除"},
    kInvalidDivinationCursor,
    "INVALID_XIAOLIU_RECORD_ID",
    kInvalidDivinationRecordId,
    MessageRule::PassedThrough,
    false,
    ItemLocation::Generic};

// Yields a reference into the states held by `env`, not a copy, so the requests work on the same
// session object.
account::AuthState& session(const shell::CommandEnv& env) {
  return env.states.get<account::AuthState>();
}

// Takes the record type from the projection itself: public_qimen_record answers
// std::optional<DesktopQimenRecord>, so the result is DesktopQimenRecord. A projection must accept
// (const Json&, bool) and return an optional, or this does not compile.
template <auto Project>
using RecordOf = typename std::invoke_result_t<decltype(Project), const Json&, bool>::value_type;

template <auto Project>
Deferred<RecordCursorPage<RecordOf<Project>>> list_records(const shell::CommandEnv& env, const RecordFamily& family,
                                                           DivinationListQuery query,
                                                           const std::optional<std::string>& locale) {
  using Record = RecordOf<Project>;
  // An absent cursor passes; 0 or a negative one fails here, before session() is called.
  if (query.last_id && *query.last_id < 1) return fail(std::string(family.invalid_cursor));
  // Copied so that the continuation owns what it needs and holds no reference to `family` or
  // `env`.
  const ItemLocation items = family.items;
  return fetch_divination_list(env.app, session(env), query, locale, family.list)
      .then([items](Result<DivinationListReply> reply) -> Result<RecordCursorPage<Record>> {
        if (!reply) return std::move(reply).take_error();
        // List items are projected with content off, whatever the family. The page size is the one
        // the fetch answered with, since `query.limit` may be absent.
        return assemble_divination_page<Record>(reply->reply, reply->page_size, items,
                                                [](const Json& item) { return Project(item, false); });
      });
}

template <auto Project>
Deferred<RecordOf<Project>> get_record(const shell::CommandEnv& env, const RecordFamily& family,
                                       std::int64_t record_id, const std::optional<std::string>& locale,
                                       bool include_content) {
  if (record_id < 1) return fail(std::string(family.invalid_record_id));
  // Copied because the id is appended to the path; the table entry stays the bare prefix.
  DivinationEndpoint endpoint = family.record;
  endpoint.path += std::to_string(record_id);
  // The continuation takes its own copy of `endpoint`, since the local one ends with this function
  // and the reply may come later.
  return fetch_divination_record(env.app, session(env), locale, endpoint)
      .then([endpoint, include_content](Result<Json> data) {
        return projected_or_invalid(std::move(data), endpoint,
                                    [include_content](const Json& item) { return Project(item, include_content); });
      });
}

// Checks, body, one POST, and the stored record read back.
template <auto Project, class Input, class Normalize, class Payload>
Result<RecordOf<Project>> save_record(const shell::CommandEnv& env, const RecordFamily& family, Input input,
                                      const std::optional<std::string>& locale, Normalize normalize,
                                      Payload payload) {
  // The normalizer consumes the input, and its result is what gets sent. Its error goes back
  // unchanged and nothing is posted.
  auto checked = normalize(std::move(input));
  if (!checked) return std::move(checked).take_error();
  // Building the body may fail too, hence the Result. Meihua, qimen and xiao liu ren wrap a plain
  // Json, so for them only the normalizer can refuse the input.
  Result<Json> body = payload(*checked);
  if (!body) return std::move(body).take_error();
  auto data = post_divination_save(env.app, session(env), *body, locale, family.save, family.save_rule);
  // A reference is enough here: the projection runs before this function returns, unlike the
  // continuations of list and get.
  return projected_or_invalid(std::move(data), family.save, [&family](const Json& item) {
    return Project(item, family.save_includes_content);
  });
}

Result<DesktopLiuyaoDeleteSummary> delete_record(const shell::CommandEnv& env, const RecordFamily& family,
                                                 std::int64_t record_id, const std::optional<std::string>& locale) {
  // The id is not tested here; it goes along with the code to answer for a bad one.
  return delete_divination_record_request(env.app, session(env), record_id, locale, family.remove,
                                          family.invalid_delete_id);
}

}  // namespace

Deferred<DesktopLiuyaoRecordPage> list_liuyao_records(const shell::CommandEnv& env,
                                                      std::optional<std::int64_t> last_id,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::int8_t> status,
                                                      std::optional<std::string> locale) {
  // list_records tests the cursor again; testing it here first settles which code wins. With
  // last_id 0 and status 5 the answer is INVALID_LIUYAO_CURSOR, not INVALID_LIUYAO_STATUS.
  if (last_id && *last_id < 1) return fail(std::string(kLiuyao.invalid_cursor));
  if (status && (*status < -2 || *status > 2)) return fail("INVALID_LIUYAO_STATUS");
  return list_records<&public_liuyao_record>(env, kLiuyao, {last_id, limit, status}, locale);
}

Deferred<DesktopLiuyaoRecord> get_liuyao_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                std::optional<std::string> locale) {
  return get_record<&public_liuyao_record>(env, kLiuyao, record_id, locale, true);
}

Result<DesktopLiuyaoRecord> save_liuyao_record(const shell::CommandEnv& env, LiuyaoSaveInput input,
                                               std::optional<std::string> locale) {
  // liuyao_save_payload is passed as it is; the other families need a lambda to turn their Json
  // into a Result.
  return save_record<&public_liuyao_record>(env, kLiuyao, std::move(input), locale, normalized_liuyao_save_input,
                                            liuyao_save_payload);
}

Result<DesktopLiuyaoDeleteSummary> delete_liuyao_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                        std::optional<std::string> locale) {
  return delete_record(env, kLiuyao, record_id, locale);
}

Deferred<DesktopMeihuaRecordPage> list_meihua_records(const shell::CommandEnv& env,
                                                      std::optional<std::int64_t> last_id,
                                                      std::optional<std::uint32_t> limit,
                                                      std::optional<std::string> locale) {
  // The empty third member means no status filter; this command takes no status argument.
  return list_records<&public_meihua_record>(env, kMeihua, {last_id, limit, std::nullopt}, locale);
}

Deferred<DesktopMeihuaRecord> get_meihua_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                std::optional<std::string> locale) {
  return get_record<&public_meihua_record>(env, kMeihua, record_id, locale, true);
}

Result<DesktopMeihuaRecord> save_meihua_record(const shell::CommandEnv& env, MeihuaSaveInput input,
                                               std::optional<std::string> locale) {
  return save_record<&public_meihua_record>(env, kMeihua, std::move(input), locale, normalized_meihua_save_input,
                                            [](const MeihuaSaveInput& in) { return Result<Json>(meihua_save_payload(in)); });
}

Result<DesktopLiuyaoDeleteSummary> delete_meihua_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                        std::optional<std::string> locale) {
  return delete_record(env, kMeihua, record_id, locale);
}

Deferred<DesktopQimenRecordPage> list_qimen_records(const shell::CommandEnv& env, std::optional<std::int64_t> last_id,
                                                    std::optional<std::uint32_t> limit,
                                                    std::optional<std::string> locale) {
  return list_records<&public_qimen_record>(env, kQimen, {last_id, limit, std::nullopt}, locale);
}

Deferred<DesktopQimenRecord> get_qimen_record(const shell::CommandEnv& env, std::int64_t record_id,
                                              std::optional<std::string> locale) {
  // False, unlike the other three families: an answer in the reply is ignored, and to_json then
  // leaves the `answerContent` key out.
  return get_record<&public_qimen_record>(env, kQimen, record_id, locale, false);
}

Result<DesktopQimenRecord> save_qimen_record(const shell::CommandEnv& env, QimenSaveInput input,
                                             std::optional<std::string> locale) {
  // The normalizer has already held the chart to its size and depth by the time the payload copies
  // it into the body.
  return save_record<&public_qimen_record>(env, kQimen, std::move(input), locale, normalized_qimen_save_input,
                                           [](const QimenSaveInput& in) { return Result<Json>(qimen_save_payload(in)); });
}

Result<DesktopLiuyaoDeleteSummary> delete_qimen_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                       std::optional<std::string> locale) {
  return delete_record(env, kQimen, record_id, locale);
}

Deferred<DesktopXiaoLiuRenRecordPage> list_xiao_liu_ren_records(const shell::CommandEnv& env,
                                                                std::optional<std::int64_t> last_id,
                                                                std::optional<std::uint32_t> limit,
                                                                std::optional<std::string> locale) {
  return list_records<&public_xiao_liu_ren_record>(env, kXiaoLiuRen, {last_id, limit, std::nullopt}, locale);
}

Deferred<DesktopXiaoLiuRenRecord> get_xiao_liu_ren_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                          std::optional<std::string> locale) {
  // The report is asked for here, although the list and the save of this family omit it.
  return get_record<&public_xiao_liu_ren_record>(env, kXiaoLiuRen, record_id, locale, true);
}

Result<DesktopXiaoLiuRenRecord> save_xiao_liu_ren_record(const shell::CommandEnv& env, XiaoLiuRenSaveInput input,
                                                         std::optional<std::string> locale) {
  // What comes back is projected from the server's reply, not from `input`, so it can differ from
  // what was sent.
  return save_record<&public_xiao_liu_ren_record>(
      env, kXiaoLiuRen, std::move(input), locale, normalized_xiao_liu_ren_save_input,
      [](const XiaoLiuRenSaveInput& in) { return Result<Json>(xiao_liu_ren_save_payload(in)); });
}

Result<DesktopLiuyaoDeleteSummary> delete_xiao_liu_ren_record(const shell::CommandEnv& env, std::int64_t record_id,
                                                              std::optional<std::string> locale) {
  // The family's `remove` path carries no id; the id travels as an argument of its own.
  return delete_record(env, kXiaoLiuRen, record_id, locale);
}

}  // namespace zuvo::divination
