// The frame's pure parts: the list filters in their order of checking, and
// the page read from every shape of list reply the service may send.
#include "tools/tool_paging.h"
#include "tools/dream_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::tools {
namespace {

std::string seen(const Result<ToolListPlan>& plan) {
  if (!plan) return plan.error();
  std::string out = "limit=" + std::to_string(plan->page_size);
  for (const auto& [key, value] : plan->query) out += "&" + key + "=" + value;
  return out;
}

TEST(ToolPagingTest, ListFiltersAreCheckedInTheirOrder) {
  const ToolFamily& taohua = tool_family(ToolKind::Taohua);
  const ToolFamily& kline = tool_family(ToolKind::Kline);
  struct Case {
    const char* what;
    const ToolFamily& family;
    ToolListQuery query;
    std::string seen;
  };
  const std::int8_t three = 3;
  const Case cases[] = {
      {"nothing", taohua, {}, "limit=30"},
      {"limit 0", taohua, {.limit = 0}, "limit=1"},
      {"limit 51", taohua, {.limit = 51}, "limit=50"},
      {"limit 50", taohua, {.limit = 50}, "limit=50"},
      {"everything",
       taohua,
       {.last_id = 88, .limit = 20, .status = std::int8_t{-1}, .start_date = " 2024-05-01 ", .end_date = "2024-05-31"},
       "limit=20&lastId=88&status=-1&startDate=2024-05-01&endDate=2024-05-31"},
      {"equal dates",
       taohua,
       {.start_date = "2024-05-01", .end_date = "2024-05-01"},
       "limit=30&startDate=2024-05-01&endDate=2024-05-01"},
      {"cursor 0 before a bad status", taohua, {.last_id = 0, .status = three}, "INVALID_TAOHUA_CURSOR"},
      {"negative cursor", taohua, {.last_id = -3}, "INVALID_TAOHUA_CURSOR"},
      {"status 3 before a bad date", taohua, {.status = three, .start_date = "x"}, "INVALID_TAOHUA_STATUS"},
      {"status -2", taohua, {.status = std::int8_t{-2}}, "INVALID_TAOHUA_STATUS"},
      {"no such day", taohua, {.start_date = "2024-02-30"}, "INVALID_TAOHUA_FILTER_DATE"},
      {"blank end", taohua, {.end_date = "  "}, "INVALID_TAOHUA_FILTER_DATE"},
      {"year 1899", taohua, {.end_date = "1899-12-31"}, "INVALID_TAOHUA_FILTER_DATE"},
      {"bad end before the range",
       taohua,
       {.start_date = "2024-05-02", .end_date = "2024/05/01"},
       "INVALID_TAOHUA_FILTER_DATE"},
      {"start after end",
       taohua,
       {.start_date = "2024-05-02", .end_date = " 2024-05-01"},
       "INVALID_TAOHUA_FILTER_RANGE"},
      {"comma list", kline, {.status = std::optional<std::string>(" 1 , 2 ")}, "limit=30&status=1,2"},
      {"blank comma list", kline, {.status = std::optional<std::string>("  ")}, "limit=30"},
      {"bad comma list", kline, {.last_id = 4, .status = std::optional<std::string>("1,1")}, "INVALID_KLINE_STATUS"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen(checked_tool_list(c.family, c.query)), c.seen) << c.what;

  // A family filter runs after the status and before the dates; its keys follow the status.
  const ToolListHook naming_type = [] {
    return Result<std::vector<QueryPair>>(std::vector<QueryPair>{{"namingType", "company"}});
  };
  const ToolListHook refused = [] { return Result<std::vector<QueryPair>>(fail("INVALID_QIMING_TYPE")); };
  EXPECT_EQ(seen(checked_tool_list(taohua, {.status = std::int8_t{2}, .start_date = "2024-01-01"}, naming_type)),
            "limit=30&status=2&namingType=company&startDate=2024-01-01");
  EXPECT_EQ(seen(checked_tool_list(taohua, {.status = three}, refused)), "INVALID_TAOHUA_STATUS");
  EXPECT_EQ(seen(checked_tool_list(taohua, {.start_date = "x"}, refused)), "INVALID_QIMING_TYPE");
}

TEST(ToolPagingTest, TheFamilyTableNamesPathsCodesAndLabels) {
  struct Row {
    ToolKind kind;
    std::string path, cursor_code, list, save, remove, fixed;
    bool dates;
  };
  const Row rows[] = {
      {ToolKind::Kline, "kline", "INVALID_KLINE_CURSOR", "人生K线历史", "人生K线保存", "人生K线删除", "", false},
      {ToolKind::Dream, "jiemeng", "INVALID_DREAM_CURSOR", "解梦历史", "梦境保存", "梦境删除", "", true},
      {ToolKind::Taohua, "taohua", "INVALID_TAOHUA_CURSOR", "桃花历史", "桃花保存", "桃花删除", "", true},
      {ToolKind::Haoma, "haoma", "INVALID_HAOMA_CURSOR", "号码历史", "号码保存", "号码删除", "", true},
      {ToolKind::Hehun, "heyuan", "INVALID_HEHUN_CURSOR", "合婚历史", "合婚保存", "合婚删除", "matchType=archive",
       true},
      {ToolKind::Hehuo, "hehuo", "INVALID_HEHUO_CURSOR", "合伙求财历史", "合伙求财保存", "合伙求财删除", "", true},
      {ToolKind::Qiming, "qiming", "INVALID_QIMING_CURSOR", "起名历史", "起名保存", "起名删除", "", true},
  };
  for (const Row& r : rows) {
    const ToolFamily& f = tool_family(r.kind);
    std::string fixed;
    for (const auto& [key, value] : f.fixed_query) fixed += key + "=" + value;
    EXPECT_EQ(f.path, r.path);
    EXPECT_EQ(f.invalid("CURSOR"), r.cursor_code) << r.path;
    EXPECT_EQ(f.code("RECORDS_LOAD_FAILED"), f.word + "_RECORDS_LOAD_FAILED") << r.path;
    EXPECT_EQ(f.list_label, r.list) << r.path;
    EXPECT_EQ(f.save_label, r.save) << r.path;
    EXPECT_EQ(f.delete_label, r.remove) << r.path;
    EXPECT_EQ(fixed, r.fixed) << r.path;
    EXPECT_TRUE(f.leading_query.empty()) << r.path;
    EXPECT_EQ(f.date_filters, r.dates) << r.path;
  }
}

std::string dream(std::int64_t id, std::string_view content = "梦见大海") {
  return R"({"id":)" + std::to_string(id) + R"(,"dreamContent":")" + std::string(content) + "\"}";
}

// `n` dreams with ids from `first` down, and `dropped` items that name an id but no dream.
std::string dreams(int n, int first, int dropped = 0) {
  std::string out;
  for (int i = 0; i < n + dropped; ++i) {
    if (!out.empty()) out += ',';
    out += i < n ? dream(first - i) : R"({"id":)" + std::to_string(first - i) + "}";
  }
  return "[" + out + "]";
}

TEST(ToolPagingTest, ThePageIsReadFromEveryShapeOfListReply) {
  struct Case {
    const char* what;
    std::string reply;
    std::vector<std::int64_t> ids;
    std::optional<std::int64_t> last_id;
    bool has_more;
    std::uint32_t limit;
    std::uint64_t total;
    std::uint32_t asked = 30;
  };
  const Case cases[] = {
      {"data is the item list",
       R"({"error":0,"data":[)" + dream(3) + "," + dream(1) + "," + dream(2) + "]}",
       {3, 2, 1},
       1,
       false,
       30,
       3},
      {"items under data", R"({"data":{"items":[)" + dream(4) + R"(],"total":9,"hasMore":true}})", {4}, 4, true, 30, 9},
      {"list under data", R"({"data":{"list":[)" + dream(4) + "]}}", {4}, 4, false, 30, 1},
      {"records under data", R"({"data":{"records":[)" + dream(4) + "]}}", {4}, 4, false, 30, 1},
      {"items null hides list", R"({"data":{"items":null,"list":[)" + dream(4) + "]}}", {}, std::nullopt, false, 30, 0},
      {"items an object", R"({"data":{"items":{"id":4}}})", {}, std::nullopt, false, 30, 0},
      {"data null", R"({"error":0,"data":null})", {}, std::nullopt, false, 30, 0},
      {"no data, items at the top", R"({"error":0,"items":[)" + dream(6) + "]}", {6}, 6, false, 30, 1},
      {"bare array", "[" + dream(2) + "," + dream(5) + "]", {5, 2}, 2, false, 30, 2},
      {"bare text", R"("nothing")", {}, std::nullopt, false, 30, 0},
      {"bare number", "42", {}, std::nullopt, false, 30, 0},
      {"dropped items are not counted",
       R"({"data":[)" + dream(1) + R"(,{"id":2},{"dreamContent":"无编号的梦"}]})",
       {1},
       1,
       false,
       30,
       1},
      {"30 kept of 30", R"({"data":)" + dreams(30, 100) + "}", {}, 71, true, 30, 30},
      {"29 kept of 29", R"({"data":)" + dreams(29, 100) + "}", {}, 72, false, 30, 29},
      {"29 kept of 30 sent", R"({"data":)" + dreams(29, 100, 1) + "}", {}, 71, true, 30, 29},
      {"30 sent, all dropped", R"({"data":)" + dreams(0, 100, 30) + "}", {}, 71, true, 30, 0},
      {"30 sent without ids",
       R"({"data":[)" + test_support::repeat(R"({"dreamContent":"梦见大海"},)", 29) +
           R"({"dreamContent":"梦见大海"}]})",
       {},
       std::nullopt,
       false,
       30,
       0},
      {"hasMore as text", R"({"data":{"items":)" + dreams(29, 100) + R"(,"hasMore":"true"}})", {}, 72, false, 30, 29},
      {"hasMore false beats has_more true",
       R"({"data":{"items":)" + dreams(30, 100) + R"(,"hasMore":false,"has_more":true}})",
       {},
       71,
       false,
       30,
       30},
      {"has_more alone", R"({"data":{"items":[)" + dream(3) + R"(],"has_more":true}})", {3}, 3, true, 30, 1},
      {"reply lastId 0",
       R"({"data":{"items":[)" + dream(8) + "," + dream(3) + R"(],"lastId":0}})",
       {8, 3},
       3,
       false,
       30,
       2},
      {"reply lastId", R"({"data":{"items":[)" + dream(8) + R"(],"lastId":"12"}})", {8}, 12, false, 30, 1},
      {"reply last_id", R"({"data":{"items":[)" + dream(8) + R"(],"last_id":9}})", {8}, 9, false, 30, 1},
      {"lastId null hides last_id",
       R"({"data":{"items":[)" + dream(8) + R"(],"lastId":null,"last_id":9}})",
       {8},
       8,
       false,
       30,
       1},
      {"reply limit 0", R"({"data":{"items":[],"limit":0}})", {}, std::nullopt, false, 1, 0},
      {"reply limit -5", R"({"data":{"items":[],"limit":-5}})", {}, std::nullopt, false, 20, 0, 20},
      {"reply limit 100", R"({"data":{"items":[],"limit":100}})", {}, std::nullopt, false, 50, 0, 20},
      {"reply limit as text", R"({"data":{"items":[],"limit":"20"}})", {}, std::nullopt, false, 20, 0},
      {"reply limit 1.5", R"({"data":{"items":[],"limit":1.5}})", {}, std::nullopt, false, 30, 0},
      {"reply limit over 32 bits", R"({"data":{"items":[],"limit":4294967296}})", {}, std::nullopt, false, 30, 0},
      {"2 of limit 2", R"({"data":{"items":)" + dreams(2, 9) + R"(,"limit":2}})", {9, 8}, 8, true, 2, 2},
      {"total -1", R"({"data":{"items":[)" + dream(8) + R"(],"total":-1}})", {8}, 8, false, 30, 1},
      {"total as text", R"({"data":{"items":[)" + dream(8) + R"(],"total":"120"}})", {8}, 8, false, 30, 120},
      {"paging beside data",
       R"({"data":{"items":[)" + dream(8) + R"(],"total":5},"pagination":{"total":7}})",
       {8},
       8,
       false,
       30,
       7},
      {"paging inside data",
       R"({"data":{"items":[)" + dream(8) + R"(],"total":5,"pagination":{"total":6}}})",
       {8},
       8,
       false,
       30,
       6},
      {"paging null", R"({"data":{"items":[)" + dream(8) + R"(],"total":5},"pagination":null})", {8}, 8, false, 30, 1},
      {"paging of a bare data list",
       R"({"data":[)" + dream(8) + R"(],"pagination":{"total":40,"hasMore":true}})",
       {8},
       8,
       true,
       30,
       40},
  };
  for (const Case& c : cases) {
    const Json reply = Json::parse(c.reply);
    const auto page = tool_record_page<DesktopDreamRecord>(
        reply, c.asked, [](const Json& item) { return public_dream_record(item, false); });
    std::vector<std::int64_t> ids;
    for (const auto& record : page.items) ids.push_back(record.id);
    // The long pages are checked by their cursor; the short ones id by id.
    if (!c.ids.empty() || page.items.size() < 3) {
      EXPECT_EQ(ids, c.ids) << c.what;
    }
    EXPECT_EQ(page.last_id, c.last_id) << c.what;
    EXPECT_EQ(page.has_more, c.has_more) << c.what;
    EXPECT_EQ(page.limit, c.limit) << c.what;
    EXPECT_EQ(page.total, c.total) << c.what;
  }
}

TEST(ToolPagingTest, RecordsAreSortedNewestFirstAndEqualIdsKeepTheServiceOrder) {
  const Json reply = Json::parse(R"({"data":[)" + dream(5, "先来的梦") + "," + dream(9) + "," + dream(5, "后来的梦") +
                                 "," + dream(7) + "]}");
  const auto page = tool_record_page<DesktopDreamRecord>(
      reply, 30, [](const Json& item) { return public_dream_record(item, false); });
  ASSERT_EQ(page.items.size(), 4u);
  EXPECT_EQ(page.items[0].id, 9);
  EXPECT_EQ(page.items[1].id, 7);
  EXPECT_EQ(page.items[2].dream_content, "先来的梦");
  EXPECT_EQ(page.items[3].dream_content, "后来的梦");
  EXPECT_EQ(Json(page).dump(),
            test_support::json_text(
                R"({"hasMore":false,"items":[{"createdAt":"","dreamContent":"梦见大海","estimatedEndTime":null,"id":9,)"
                R"("status":0,"updatedAt":null},{"createdAt":"","dreamContent":"梦见大海","estimatedEndTime":null,)"
                R"("id":7,"status":0,"updatedAt":null},{"createdAt":"","dreamContent":"先来的梦",)"
                R"("estimatedEndTime":null,"id":5,"status":0,"updatedAt":null},{"createdAt":"",)"
                R"("dreamContent":"后来的梦","estimatedEndTime":null,"id":5,"status":0,"updatedAt":null}],)"
                R"("lastId":5,"limit":30,"total":4})"));
}

TEST(ToolPagingTest, DeleteIdsAreOneToAHundredDistinctPositiveIds) {
  std::vector<std::int64_t> hundred(100);
  for (std::size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<std::int64_t>(i) + 1;
  std::vector<std::int64_t> hundred_and_one = hundred;
  hundred_and_one.push_back(101);
  struct Case {
    const char* what;
    std::vector<std::int64_t> ids;
    bool valid;
  };
  const Case cases[] = {
      {"one", {1}, true},   {"two in any order", {9, 3}, true}, {"a hundred", hundred, true},
      {"none", {}, false},  {"a repeat", {5, 5}, false},        {"a late repeat", {5, 6, 7, 5}, false},
      {"zero", {0}, false}, {"negative", {3, -1}, false},       {"a hundred and one", hundred_and_one, false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_tool_record_ids(c.ids), c.valid) << c.what;
}

}  // namespace
}  // namespace zuvo::tools
