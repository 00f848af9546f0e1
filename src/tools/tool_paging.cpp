/*
 * Checks a tool list request before it is sent and reads the paging out of the reply afterwards.
 * On the way out, checked_tool_list turns the page's filters into ordered query pairs, and the
 * first bad filter ends the walk with an error code built from the family's word. On the way back,
 * tool_page_values locates the items and paging fields, and tool_paging turns them into a bounded
 * limit, a total, a cursor and a more flag. The only shared state is the constant family table.
 */
#include "tools/tool_paging.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "tools/tool_checks.h"

#include <array>
#include <limits>

namespace zuvo::tools {

using namespace service;

namespace {

// Builds one table row: "解梦" with "梦境" gives the labels "解梦历史", "梦境保存" and "梦境删除". The bare {}
// fills leading_query, so no row built here sends a key before `limit`.
ToolFamily row(std::string word, std::string path, std::string_view title, std::string_view save_title,
               bool date_filters = true, std::vector<QueryPair> fixed_query = {}) {
  return ToolFamily{std::move(word),
                    std::move(path),
                    std::string(title) + "历史",
                    std::string(save_title) + "保存",
                    std::string(save_title) + "删除",
                    date_filters,
                    {},
                    std::move(fixed_query)};
}

// Three outcomes: an error for a bad status, a pair to send, or an empty optional that leaves the
// `status` key out. A numeric -1 is within range and is sent as "-1", not taken as absent.
Result<std::optional<QueryPair>> checked_status(const ToolFamily& family, const ToolStatusFilter& status) {
  if (const auto* one = std::get_if<std::int8_t>(&status)) {
    if (*one < -1 || *one > 2) return fail(family.invalid("STATUS"));
    return std::optional<QueryPair>(QueryPair{"status", std::to_string(*one)});
  }
  if (const auto* list = std::get_if<std::optional<std::string>>(&status)) {
    // A list that normalizes to nothing is no error: it drops through to the empty result below.
    auto normalized = normalized_status_list(*list, family.invalid("STATUS"));
    if (!normalized) return std::move(normalized).take_error();
    if (*normalized) return std::optional<QueryPair>(QueryPair{"status", std::move(**normalized)});
  }
  return std::optional<QueryPair>{};
}

// A key that holds JSON null still gives a non-null pointer, so callers can tell it from a missing
// key.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::string ToolFamily::code(std::string_view suffix) const {
  return word + "_" + std::string(suffix);
}

std::string ToolFamily::invalid(std::string_view what) const {
  return "INVALID_" + word + "_" + std::string(what);
}

const ToolFamily& tool_family(ToolKind kind) {
  // Rows must stay in the order of ToolKind, because tool_family uses the enum value as the index.
  // The code word and the path may differ, as with HEHUN and "heyuan".
  static const std::array<ToolFamily, 7> table{
      row("KLINE", "kline", "人生K线", "人生K线", false),
      row("DREAM", "jiemeng", "解梦", "梦境"),
      row("TAOHUA", "taohua", "桃花", "桃花"),
      row("HAOMA", "haoma", "号码", "号码"),
      row("HEHUN", "heyuan", "合婚", "合婚", true, {{"matchType", "archive"}}),
      row("HEHUO", "hehuo", "合伙求财", "合伙求财"),
      row("QIMING", "qiming", "起名", "起名"),
  };
  return table.at(static_cast<std::size_t>(kind));
}

std::uint32_t tool_page_size(std::optional<std::uint32_t> limit) {
  if (!limit) return kDefaultToolPageSize;
  return std::clamp<std::uint32_t>(*limit, 1, kMaxToolPageSize);
}

Result<ToolListPlan> checked_tool_list(const ToolFamily& family, const ToolListQuery& query,
                                       const ToolListHook& family_filter) {
  ToolListPlan plan;
  if (query.last_id) {
    if (*query.last_id < 1) return fail(family.invalid("CURSOR"));
    plan.query.emplace_back("lastId", std::to_string(*query.last_id));
  }
  auto status = checked_status(family, query.status);
  if (!status) return std::move(status).take_error();
  if (*status) plan.query.push_back(std::move(**status));
  // An empty std::function throws when called, so the default hook has to be tested first.
  if (family_filter) {
    auto keys = family_filter();
    if (!keys) return std::move(keys).take_error();
    for (QueryPair& key : *keys) plan.query.push_back(std::move(key));
  }
  // For a family without date filters, such as KLINE, given dates are ignored and not refused.
  if (family.date_filters) {
    std::optional<std::string> start;
    std::optional<std::string> end;
    // Either bound may stand alone. Both are normalized before the range test, and equal dates
    // pass it as a one-day range.
    for (auto [given, into] : {std::pair{&query.start_date, &start}, std::pair{&query.end_date, &end}}) {
      if (!*given) continue;
      auto date = normalized_prediction_date(**given);
      if (!date) return fail(family.invalid("FILTER_DATE"));
      *into = std::move(*date);
    }
    // Date keys sort as text in date order.
    if (start && end && *start > *end) return fail(family.invalid("FILTER_RANGE"));
    if (start) plan.query.emplace_back("startDate", std::move(*start));
    if (end) plan.query.emplace_back("endDate", std::move(*end));
  }
  plan.page_size = tool_page_size(query.limit);
  return plan;
}

ToolPageValues tool_page_values(const Json& reply) {
  const Json* data = member(reply, "data");
  // Works on a wrapped reply and on a bare one. `data` wins whenever the key exists, even if it
  // holds null.
  const Json& source = data != nullptr ? *data : reply;
  ToolPageValues values;
  if (source.is_array()) {
    values.items = &source;
  } else if (const Json* items = json_field(source, {"items", "list", "records"});
             items != nullptr && items->is_array()) {
    values.items = items;
  }
  // Paging beside `data` is preferred to paging inside it. With neither, the fields are looked up
  // next to the items, as in {"data":{"items":[],"lastId":7}}.
  if (const Json* top = member(reply, "pagination")) {
    values.paging = top;
  } else if (const Json* nested = json_field(source, {"pagination"})) {
    values.paging = nested;
  } else {
    values.paging = &source;
  }
  return values;
}

ToolPaging tool_paging(const Json& paging, const Json* items, std::uint32_t asked, std::size_t kept) {
  ToolPaging out;
  std::uint32_t limit = asked;
  // A reported limit outside 32 bits is ignored in favour of `asked`. One inside is clamped below,
  // so 0 becomes 1 and 80 becomes 50.
  if (auto given = json_i64(paging, {"limit"});
      given && *given >= 0 && *given <= std::numeric_limits<std::uint32_t>::max()) {
    limit = static_cast<std::uint32_t>(*given);
  }
  out.limit = std::clamp<std::uint32_t>(limit, 1, kMaxToolPageSize);

  const auto total = json_i64(paging, {"total"});
  out.total = total && *total >= 0 ? static_cast<std::uint64_t>(*total) : static_cast<std::uint64_t>(kept);

  const std::size_t sent = items != nullptr ? items->size() : 0;
  if (auto last = json_i64(paging, {"lastId", "last_id"}); last && *last >= 1) {
    out.last_id = *last;
  } else if (items != nullptr) {
    // The oldest record the service sent, kept or not: the next page starts
    // after it even when the projection dropped it.
    for (const Json& item : *items) {
      if (auto id = json_i64(item, {"id"}); id && *id >= 1 && (!out.last_id || *id < *out.last_id)) out.last_id = id;
    }
  }

  const Json* flag = json_field(paging, {"hasMore", "has_more"});
  if (flag != nullptr && flag->is_boolean()) {
    out.has_more = flag->get<bool>();
  } else {
    // Compares with the clamped limit: 30 items sent at limit 30 mean more, 29 do not. An empty
    // page can't count as full, since the limit is at least 1.
    out.has_more = sent == out.limit && out.last_id.has_value();
  }
  return out;
}

bool valid_tool_record_ids(std::span<const std::int64_t> ids) {
  // The size bound comes first, so the pairwise search for duplicates below handles at most 100
  // ids.
  if (ids.empty() || ids.size() > kMaxDeletedIds) return false;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 1) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (ids[j] == ids[i]) return false;
    }
  }
  return true;
}

}  // namespace zuvo::tools
