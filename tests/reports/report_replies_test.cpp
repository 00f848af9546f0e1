// Reading the report service's replies without the network: the progress
// mapping, the summary of a report request, the two report mappers and a
// result's assembly, the list rule, the page rule and the order of items.
#include "reports/chart_report_lists.h"
#include "reports/chart_reports.h"
#include "reports/report_replies.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

std::string progress_of(std::string_view data) {
  return Json(public_report_progress(Json::parse(data))).dump();
}

// Elapsed, end and remaining are pasted in as JSON, not as plain values. That lets a caller pass
// null, but a text has to bring its own quotes, as the estimate of 12:00 does below.
std::string progress(std::string_view elapsed, std::string_view end, int percent, std::string_view remaining,
                     int status) {
  return json_text(R"({"elapsedSeconds":)" + std::string(elapsed) + R"(,"estimatedEndTime":)" + std::string(end) +
                   R"(,"progressPercentage":)" + std::to_string(percent) + R"(,"remainingSeconds":)" +
                   std::string(remaining) + R"(,"status":)" + std::to_string(status) + "}");
}

TEST(ReportProgress, StatusAndPercentage) {
  // Of the three spellings, the first one present decides, even when its value is unusable: abc
  // with a progress of 50 beside it gives 0, not 50. Without a usable number the status answers,
  // with 100 for status 2 and 0 for status 1. A usable number is held between 0 and 100 and
  // rounded with halves going up, so 33.5 gives 34, and 99.5 gives 100 even while the status is
  // still 1. A flag is not a number: true with status 2 gives 100, not 1.
  const std::pair<std::string, int> percentages[] = {
      {R"({"status":2})", 100},
      {R"({"status":1})", 0},
      {R"({"status":1,"progressPercentage":33.5})", 34},
      {R"({"status":1,"progressPercentage":99.5})", 100},
      {R"({"status":1,"progressPercentage":12.4})", 12},
      {R"({"status":1,"progressPercentage":-3})", 0},
      {R"({"status":1,"progressPercentage":250})", 100},
      {R"({"status":1,"progressPercentage":-0.5})", 0},
      {R"({"status":1,"progressPercentage":1e300})", 100},
      {R"({"status":1,"progress_percentage":" 66.6 "})", 67},
      {R"({"status":1,"progress":"41"})", 41},
      {R"({"status":2,"progressPercentage":true})", 100},
      {R"({"status":1,"progressPercentage":"abc","progress":50})", 0},
      {R"({"status":2,"progressPercentage":null,"progress":50})", 100},
      {R"({"status":2,"progressPercentage":"1e999"})", 100},
  };
  for (const auto& [data, percent] : percentages) {
    EXPECT_EQ(public_report_progress(Json::parse(data)).progress_percentage, percent) << data;
  }
  // A number outside the known statuses becomes 0, and so does a fraction or a missing status; 1.5
  // is not rounded.
  const std::pair<std::string, int> statuses[] = {
      {R"({"status":-1})", -1}, {R"({"status":"2"})", 2}, {R"({"status":3})", 0},
      {R"({"status":7})", 0},   {R"({"status":1.5})", 0}, {R"({})", 0},
  };
  for (const auto& [data, status] : statuses) EXPECT_EQ(public_report_progress(Json::parse(data)).status, status) << data;
  // The bazi report mapper tested further down keeps a status of 3, so the two readings of a
  // status must not be merged.
  EXPECT_EQ(progress_of(R"({"status":3})"), progress("null", "null", 0, "null", 0)) << "status 3 is no finish";
}

TEST(ReportProgress, SecondsAndTheEstimate) {
  // The two key spellings may be mixed in one object, since each field is looked up on its own. A
  // negative number of seconds becomes null and is not held to 0, unlike a negative percentage.
  EXPECT_EQ(progress_of(R"({"status":1,"elapsedSeconds":-5,"remaining_seconds":"17","estimatedEndTime":" 12:00 "})"),
            progress("null", R"("12:00")", 0, "17", 1));
  // A remaining time of 1.5 is dropped, not rounded, while an estimate given as a number is kept
  // as text.
  EXPECT_EQ(progress_of(R"({"elapsed_seconds":"17","remainingSeconds":1.5,"estimated_end_time":20240305})"),
            progress("17", R"("20240305")", 0, "null", 0));
  EXPECT_EQ(progress_of(R"({"estimatedEndTime":")" + repeat("x", 129) + R"("})"),
            progress("null", "null", 0, "null", 0))
      << "too long is dropped, not shortened";
  // Data that is no object still gives a full progress with its defaults, where the other readers
  // in this test answer with nothing.
  for (const char* data : {R"("text")", "[1,2]", "7", "null"}) {
    EXPECT_EQ(progress_of(data), progress("null", "null", 0, "null", 0)) << data;
  }
}

TEST(ReportProgress, PercentagesAreHeldBeforeConversion) {
  // Converting a NaN, an infinity or 1e300 to an int is undefined behaviour in C++, so the value
  // has to be brought into range while it is still a double. NaN needs its own care, because every
  // ordering comparison with it is false and a plain clamp would let it through.
  EXPECT_EQ(rounded_percentage(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(rounded_percentage(std::numeric_limits<double>::infinity()), 100);
  EXPECT_EQ(rounded_percentage(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(rounded_percentage(1e300), 100);
  EXPECT_EQ(rounded_percentage(-1e300), 0);
  EXPECT_EQ(rounded_percentage(0.5), 1);
  // This is the largest double below one half. Adding 0.5 to it gives exactly 1.0 in double
  // arithmetic, so rounding by adding a half and taking the floor would answer 1 here.
  EXPECT_EQ(rounded_percentage(0.49999999999999994), 0);
  EXPECT_EQ(rounded_percentage(100.4), 100);
}

TEST(ReportRequestReply, TheNewReportId) {
  struct Case {
    const char* data;
    std::string want;  // "" when refused
  };
  // The first key present decides: a null reportId refuses the reply although id holds 5. The id
  // must be a whole number above 0, and it may come as text with blanks or a plus sign, so +9 is
  // read as 9. The estimate never refuses a reply; a missing one becomes null and a number becomes
  // text.
  const Case cases[] = {
      {R"({"report_id":" 17 "})", R"({"estimatedEndTime":null,"reportId":17})"},
      {R"({"reportId":5,"estimatedEndTime":" 2024-03-05 10:22 "})",
       R"({"estimatedEndTime":"2024-03-05 10:22","reportId":5})"},
      {R"({"id":"57","estimated_end_time":1700000000})", R"({"estimatedEndTime":"1700000000","reportId":57})"},
      {R"({"reportId":null,"id":5})", ""},
      {R"({"reportId":0})", ""},
      {R"({"reportId":3.5})", ""},
      {R"({"reportId":"+9"})", R"({"estimatedEndTime":null,"reportId":9})"},
      {R"({})", ""},
      {R"("17")", ""},
  };
  for (const Case& c : cases) {
    auto summary = generate_report_summary(Json::parse(c.data));
    EXPECT_EQ(summary ? Json(*summary).dump() : "", c.want) << c.data;
  }
  // An estimate that is too long is lost alone. The new report id must survive it, since it is
  // what the reply is read for.
  auto long_estimate = generate_report_summary(Json{{"reportId", 1}, {"estimatedEndTime", repeat("x", 129)}});
  ASSERT_TRUE(long_estimate.has_value());
  EXPECT_FALSE(long_estimate->estimated_end_time.has_value());
}

std::string summary_text(const std::optional<ChartReportSummary>& s) {
  return s ? Json(*s).dump() : "nothing";
}

// Builds the expected text for rows whose times and title are null, which are fixed here. A row
// that sets one of those has to spell out its whole JSON, as the full item does. An empty name
// stands for null.
std::string summary(std::int64_t bazi_id, std::string_view name, std::int64_t id, std::string_view index,
                    std::string_view type, int status) {
  Json j{{"baziId", bazi_id}, {"baziName", name.empty() ? Json(nullptr) : Json(name)}, {"createdAt", nullptr},
         {"estimatedEndTime", nullptr}, {"id", id}, {"reportIndex", index}, {"reportType", type},
         {"status", status}, {"title", nullptr}};
  return j.dump();
}

TEST(ChartReportMappers, TheBaziMapper) {
  struct Case {
    const char* what;
    std::string item;
    // Used only when the item names no chart. A chart that was read but is negative becomes 0 and
    // does not take this value.
    std::int64_t fallback_id;
    // Used when the item's type is missing or blank. A type that was read and is not accepted
    // drops the item, whatever stands here.
    std::optional<std::string_view> fallback_type;
    std::string want;
  };
  // Without a type, the fallback type comes first and a report date second: report_date 2024-3-5
  // alone makes a liuri_analysis, but with fallback bazi_analysis the item is a bazi_analysis that
  // still takes the date as its index. Without a usable index the answer is the text 0, also for
  // one of 65 characters. A daily report has chart 0 whatever the item or the fallback says.
  // Status 3 is kept and 4 becomes 0. A present baziInfo hides bazi_info even when it holds no
  // name.
  const Case cases[] = {
      {"full item",
       R"({"id":9,"reportType":"dayun_analysis","reportIndex":"丙寅","baziId":12,"baziName":" 张三 ","createdAt":"c",)"
       R"("estimatedEndTime":"e","status":1,"title":"t"})",
       0, std::nullopt,
       json_text(R"({"baziId":12,"baziName":"张三","createdAt":"c","estimatedEndTime":"e","id":9,"reportIndex":"丙寅",)"
                 R"("reportType":"dayun_analysis","status":1,"title":"t"})")},
      {"no type, report date", R"({"id":"3","report_date":"2024-3-5","bazi_id":12})", 12, std::nullopt,
       summary(0, "", 3, "2024-3-5", "liuri_analysis", 0)},
      {"no type, fallback first", R"({"id":3,"report_date":"2024-3-5"})", 12, "bazi_analysis",
       summary(12, "", 3, "2024-3-5", "bazi_analysis", 0)},
      {"no type, nothing to fall back on", R"({"id":3})", 12, std::nullopt, "nothing"},
      {"read type never replaced", R"({"id":3,"type":"ziwei_analysis"})", 12, "bazi_analysis", "nothing"},
      {"blank type falls back", R"({"id":3,"reportType":" "})", 12, "liunian_analysis",
       summary(12, "", 3, "0", "liunian_analysis", 0)},
      {"type case counts", R"({"id":3,"reportType":"Bazi_analysis"})", 0, std::nullopt, "nothing"},
      {"id from report_id", R"({"report_id":4,"reportType":"bazi_analysis"})", 0, std::nullopt,
       summary(0, "", 4, "0", "bazi_analysis", 0)},
      {"id 0", R"({"id":0,"reportType":"bazi_analysis"})", 0, std::nullopt, "nothing"},
      {"id null while reportId is set", R"({"id":null,"reportId":4,"reportType":"bazi_analysis"})", 0, std::nullopt,
       "nothing"},
      {"negative chart", R"({"id":4,"reportType":"bazi_analysis","baziId":-3})", 7, std::nullopt,
       summary(0, "", 4, "0", "bazi_analysis", 0)},
      {"no chart takes the fallback", R"({"id":4,"reportType":"bazi_analysis"})", 7, std::nullopt,
       summary(7, "", 4, "0", "bazi_analysis", 0)},
      {"daily ignores its chart", R"({"id":4,"reportType":"liuri_analysis","baziId":9})", 7, std::nullopt,
       summary(0, "", 4, "0", "liuri_analysis", 0)},
      {"status 3 kept", R"({"id":4,"reportType":"bazi_analysis","status":3})", 0, std::nullopt,
       summary(0, "", 4, "0", "bazi_analysis", 3)},
      {"status 4", R"({"id":4,"reportType":"bazi_analysis","status":4})", 0, std::nullopt,
       summary(0, "", 4, "0", "bazi_analysis", 0)},
      {"name from baziInfo", R"({"id":4,"reportType":"bazi_analysis","bazi_info":{"name":"李四"}})", 0, std::nullopt,
       summary(0, "李四", 4, "0", "bazi_analysis", 0)},
      {"baziInfo without a name hides bazi_info",
       R"({"id":4,"reportType":"bazi_analysis","baziInfo":{},"bazi_info":{"name":"李四"}})", 0, std::nullopt,
       summary(0, "", 4, "0", "bazi_analysis", 0)},
      {"index of 65", R"({"id":4,"reportType":"bazi_analysis","reportIndex":")" + repeat("1", 65) + "\"}", 0,
       std::nullopt, summary(0, "", 4, "0", "bazi_analysis", 0)},
      {"not an object", R"([{"id":4}])", 0, "bazi_analysis", "nothing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summary_text(public_bazi_report(Json::parse(c.item), c.fallback_id, c.fallback_type)), c.want) << c.what;
  }
  // With no creation time or estimate of their own, items lend their start and end times to those
  // fields. The title of 201 characters is dropped, and the report is kept.
  const Json times = Json::parse(R"({"id":4,"reportType":"bazi_analysis","start_time":"s","end_time":"e",)"
                                 R"("title":")" + repeat("题", 201) + "\"}");
  auto mapped = public_bazi_report(times, 0, std::nullopt);
  ASSERT_TRUE(mapped.has_value());
  // An empty optional never equals a text, so a missing time fails here without a separate check.
  EXPECT_EQ(mapped->created_at, "s");
  EXPECT_EQ(mapped->estimated_end_time, "e");
  EXPECT_EQ(mapped->title, std::nullopt);
}

TEST(ChartReportMappers, TheZiweiMapper) {
  struct Case {
    const char* what;
    std::string item;
    std::optional<std::string_view> fallback_type;
    std::string want;
  };
  // This mapper is stricter than the bazi one. It takes no fallback chart, so an item without one
  // gets 0. A report date gives neither a type nor an index, and a status of 3 becomes 0. An index
  // of 33 characters is already too long here. A bazi type drops the item even with a ziwei
  // fallback at hand.
  const Case cases[] = {
      {"typed item", R"({"id":5,"reportType":"ziwei_dayun_analysis","reportIndex":"32","baziId":12,"status":2})",
       std::nullopt, summary(12, "", 5, "32", "ziwei_dayun_analysis", 2)},
      {"no type", R"({"id":5})", std::nullopt, "nothing"},
      {"no type, fallback", R"({"id":5,"reportDate":"x"})", "ziwei_analysis", summary(0, "", 5, "0", "ziwei_analysis", 0)},
      {"a bazi type", R"({"id":5,"reportType":"bazi_analysis"})", "ziwei_analysis", "nothing"},
      {"status 3", R"({"id":5,"reportType":"ziwei_analysis","status":3})", std::nullopt,
       summary(0, "", 5, "0", "ziwei_analysis", 0)},
      {"report date is no index", R"({"id":5,"reportType":"ziwei_analysis","report_date":"2025-3"})", std::nullopt,
       summary(0, "", 5, "0", "ziwei_analysis", 0)},
      {"index of 33", R"({"id":5,"reportType":"ziwei_analysis","reportIndex":")" + repeat("1", 33) + "\"}",
       std::nullopt, summary(0, "", 5, "0", "ziwei_analysis", 0)},
      {"negative chart", R"({"id":5,"reportType":"ziwei_analysis","bazi_id":"-2"})", std::nullopt,
       summary(0, "", 5, "0", "ziwei_analysis", 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summary_text(public_ziwei_report(Json::parse(c.item), c.fallback_type)), c.want) << c.what;
  }
}

TEST(ChartReportMappers, AResultTakesItsReportAndContent) {
  const auto detail = [](std::string_view data) {
    // The mapper is passed in, so the assembly itself knows no report types. It picks the object
    // to read, adds the content to what the mapper returns, and gives nothing when the mapper
    // refuses. Chart 3 in the results comes from the fallback, as none of the items names a chart.
    auto d = chart_report_detail(Json::parse(data),
                                 [](const Json& report) { return public_bazi_report(report, 3, "bazi_analysis"); });
    return d ? Json(*d).dump() : "nothing";
  };
  EXPECT_EQ(detail(R"({"id":4,"answerContent":{"sections":[1]}})"),
            json_text(R"({"answerContent":{"sections":[1]},"baziId":3,"baziName":null,"createdAt":null,)"
                      R"("estimatedEndTime":null,"id":4,"reportIndex":"0","reportType":"bazi_analysis","status":0,)"
                      R"("title":null})"));
  // With a nested report, the content is read from inside it. Content may be text or an object and
  // is passed on as it came.
  EXPECT_EQ(Json::parse(detail(R"({"report":{"id":4,"answer_content":"正文"}})"))["answerContent"], "正文");
  EXPECT_EQ(Json::parse(detail(R"({"id":4})"))["answerContent"], nullptr);
  // A present null in the first spelling hides the second, the same rule as for ids and counters.
  EXPECT_EQ(Json::parse(detail(R"({"id":4,"answerContent":null,"answer_content":"x"})"))["answerContent"], nullptr);
  EXPECT_EQ(detail(R"({"id":4,"report":null})"), "nothing") << "a present report key decides";
  EXPECT_EQ(detail(R"({"report":{"id":0}})"), "nothing");
}

TEST(ReportLists, TheListRule) {
  struct Case {
    const char* data;
    std::size_t items;
  };
  // A bare array is the list itself; in an object the first list key present decides. A null list
  // therefore gives 0 items although items holds two, and an object in place of the array is not
  // counted by its members.
  const Case cases[] = {
      {"[1,2,3]", 3},
      {R"({"reports":[1,2]})", 2},
      {R"({"list":null,"items":[1,2]})", 0},
      {R"({"items":[1]})", 1},
      {R"({"list":{"a":1}})", 0},
      {R"("text")", 0},
      {"null", 0},
      {"{}", 0},
  };
  for (const Case& c : cases) {
    // The answer is a pointer, so the parsed value is held in a local that lives as long as the
    // pointer is used.
    const Json data = Json::parse(c.data);
    const Json* list = report_list(data);
    // A null pointer and an empty list both count as 0 here, so the table does not tell them
    // apart.
    EXPECT_EQ(list != nullptr ? list->size() : 0u, c.items) << c.data;
  }
}

TEST(ReportLists, ChartListsDropDailyReportsOfOtherChartsAndSortStably) {
  const Json data = Json::parse(
      R"([{"id":9,"reportType":"bazi_analysis","title":"a"},{"id":10,"reportType":"bazi_analysis","title":"b"},)"
      R"({"id":10,"reportType":"dayun_analysis","title":"c"},{"id":11,"reportType":"liuri_analysis"},)"
      R"({"id":12,"report_date":"2024-3-5"},{"id":0,"reportType":"bazi_analysis"},{"id":13,"reportType":"ziwei_analysis"}])");
  // The title is added to the id because two reports share id 10 and only the letters b and c show
  // their order.
  const auto ids = [](const std::vector<ChartReportSummary>& items) {
    std::string out;
    for (const auto& s : items) out += std::to_string(s.id) + (s.title ? *s.title : "") + " ";
    return out;
  };
  // Newest id first, with equal ids in the order they arrived. Reports 11 and 12 are daily, the
  // latter through its report date alone, and daily reports carry chart 0, so they are missing for
  // chart 12 and present for chart 0. Id 0 and the ziwei type are dropped by the mapper in both
  // calls.
  EXPECT_EQ(ids(bazi_chart_reports(data, 12)), "10b 10c 9a ");
  EXPECT_EQ(ids(bazi_chart_reports(data, 0)), "12 11 10b 10c 9a ");
}

TEST(ReportLists, TheBaziTypePageKeepsFinishedAndWritingReports) {
  const Json data = Json::parse(
      R"({"list":[{"id":1,"status":0},{"id":2,"status":1},{"id":3,"status":2},{"id":4,"status":-1},)"
      R"({"id":5,"status":3},{"id":6,"status":2,"reportType":"dayun_analysis"}]})");
  // Statuses 1 and 2 stay; 0, -1 and 3 go. The requested type only fills in for items without one
  // and does not filter: report 6 keeps its dayun_analysis and stays on the page.
  const ChartReportPage page = bazi_report_page(data, "bazi_analysis", 1, 30);
  std::string seen;
  for (const auto& s : page.items) seen += std::to_string(s.id) + ":" + s.report_type + " ";
  EXPECT_EQ(seen, "6:dayun_analysis 3:bazi_analysis 2:bazi_analysis ");
  EXPECT_EQ(page.total, 3u) << "counted after the drops";
}

std::string page_numbers(std::string_view data, std::uint32_t page, std::uint32_t limit, std::uint32_t max,
                         std::size_t items) {
  const ReportPageNumbers n = report_page_numbers(Json::parse(data), page, limit, max, items);
  return std::to_string(n.page) + "/" + std::to_string(n.limit) + "/" + std::to_string(n.total) + "/" +
         std::to_string(n.total_pages);
}

TEST(ReportLists, ThePageRule) {
  struct Case {
    const char* what;
    const char* data;
    std::uint32_t page, limit, max;
    // Stands in for the total when the reply gives no usable one.
    std::size_t items;
    const char* want;  // page/limit/total/totalPages
  };
  // A present pagination key decides where the numbers are read: when it is null, the page 4
  // beside it is ignored and the request's own 2 and 10 are used. A limit of 0 is raised to 1 and
  // 75 is cut to the maximum, but -5, abc or 4294967296 falls back to the requested limit. Page 0
  // becomes 1, not the requested 5. Pages are rounded up, 45 at 20 giving 3, unless the reply
  // states them, even as 0. The page count stops at 4294967295, the largest 32-bit value.
  const Case cases[] = {
      {"pagination object", R"({"pagination":{"page":2,"limit":20,"total":45}})", 1, 30, 50, 3, "2/20/45/3"},
      {"pages given as 0", R"({"pagination":{"page":2,"limit":20,"total":45,"totalPages":0}})", 1, 30, 50, 3,
       "2/20/45/0"},
      {"total_pages", R"({"page":2,"limit":20,"total":45,"total_pages":"9"})", 1, 30, 50, 3, "2/20/45/9"},
      {"no numbers", "[]", 3, 10, 50, 7, "3/10/7/1"},
      {"limit 0", R"({"limit":0})", 1, 30, 50, 0, "1/1/0/0"},
      {"limit 75 in bazi", R"({"limit":75,"total":100})", 1, 30, 50, 0, "1/50/100/2"},
      {"limit 75 in ziwei", R"({"limit":75,"total":100})", 1, 30, 100, 0, "1/75/100/2"},
      {"limit -5", R"({"limit":-5})", 1, 30, 50, 4, "1/30/4/1"},
      {"limit abc", R"({"limit":"abc"})", 1, 30, 50, 4, "1/30/4/1"},
      {"limit above 32 bits", R"({"limit":4294967296})", 1, 30, 50, 4, "1/30/4/1"},
      {"total -1", R"({"total":-1})", 1, 30, 50, 4, "1/30/4/1"},
      {"total as text", R"({"total":"12"})", 1, 30, 50, 4, "1/30/12/1"},
      {"page 0", R"({"page":0})", 5, 30, 50, 4, "1/30/4/1"},
      {"pagination no object", R"({"pagination":null,"page":4,"limit":5,"total":99})", 2, 10, 50, 4, "2/10/4/1"},
      {"huge total", R"({"total":9223372036854775807,"limit":1})", 1, 1, 50, 0,
       "1/1/9223372036854775807/4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(page_numbers(c.data, c.page, c.limit, c.max, c.items), c.want) << c.what;
  // An absent size takes the default of 30, while an explicit 0 is raised to 1, so the two must
  // stay distinguishable up to this call.
  EXPECT_EQ(requested_page_size(std::nullopt, 30, 50), 30u);
  EXPECT_EQ(requested_page_size(0, 30, 50), 1u);
  EXPECT_EQ(requested_page_size(80, 30, 50), 50u);
  EXPECT_EQ(requested_page(std::nullopt), 1u);
  EXPECT_EQ(requested_page(0), 1u);
  EXPECT_EQ(requested_page(7), 7u);
}

}  // namespace
}  // namespace zuvo::reports
