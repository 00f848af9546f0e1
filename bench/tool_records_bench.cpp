// Tool record lists: decoding a 4 MiB list reply, projecting every item and
// sorting the page, for the peach-blossom records (each with its ten luck
// decades) and for the dream records.
#include "platform/json.h"
#include "service/json_readers.h"
#include "tools/dream_record.h"
#include "tools/taohua_record.h"
#include "tools/tool_paging.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::tools;

constexpr std::size_t kReplyBytes = 4 << 20;
// Ten entries, one for each index from 0 to 9 used in decades(); a shorter table would be read
// past its end.
constexpr const char* kPillars[] = {"甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉"};

// Decade i starts in 1990 + 10i at age 1 + 10i, so the list runs from 1990 at age 1 to 2080 at age
// 91. The first decade has an empty ganZhi, a case the projection has to cope with.
std::string decades() {
  Json list = Json::array();
  for (int i = 0; i < 10; ++i) {
    const int start = 1990 + i * 10;
    Json years = Json::array();
    for (int y = 0; y < 10; ++y) {
      // xiaoYun is three places ahead and wraps round: y = 8 takes entry 1.
      years.push_back({{"ganZhi", kPillars[y]}, {"xiaoYun", kPillars[(y + 3) % 10]}, {"year", start + y}});
    }
    list.push_back({{"age", 1 + i * 10},
                    {"endYear", start + 9},
                    {"ganZhi", i == 0 ? "" : kPillars[i]},
                    {"liuNianList", years},
                    {"startYear", start},
                    {"year", start}});
  }
  return list.dump();
}

// A list reply of about 4 MiB, ids out of order so the sort has work to do.
std::string list_reply(bool taohua) {
  // Serialized once and pasted into each record as text, which keeps the set-up short.
  const std::string decade_list = decades();
  std::string items;
  std::int64_t n = 0;
  // The size is tested before a record is added, so the final length is close to the target, not
  // exact.
  while (items.size() + 4096 < kReplyBytes) {
    if (!items.empty()) items += ',';
    // The ids start 1, 7920, 15839 and first wrap at n = 13, which gives 2945. The two factors
    // share no divisor, so no id repeats within the first 100,003 records.
    const std::int64_t id = (n * 7919) % 100'003 + 1;
    ++n;
    if (taohua) {
      items += R"({"id":)" + std::to_string(id) +
               R"(,"personName":"王小明","personBazi":"甲子乙丑丙寅丁卯","personGender":"female",)"
               R"("personBirthTime":"1990-05-01T02:30:00.000Z","personMingGong":"甲子","status":"2",)"
               R"("createdAt":"2024-05-01 10:00:00","userMessage":"今年何时有缘？","dayunList":)" +
               decade_list + "}";
    } else {
      items += R"({"id":)" + std::to_string(id) +
               R"(,"dreamContent":"梦见自己在海边散步，潮水很慢，远处有一座灯塔。","status":1,)"
               R"("created_at":"2024-05-01T10:00:00.000Z","estimatedEndTime":"2024-05-01 10:05"})";
    }
  }
  return R"({"error":0,"message":null,"data":{"items":[)" + items + R"(],"total":)" + std::to_string(n) +
         R"(,"hasMore":true}})";
}

// Record is named by the caller and Project is deduced. The text is decoded anew in each
// iteration, so parsing is part of the figure along with projecting and sorting.
template <class Record, class Project>
void decode_project_sort(benchmark::State& state, const std::string& body, Project project) {
  std::size_t kept = 0;
  for (auto _ : state) {
    auto reply = service::parse_service_json(body);
    if (!reply) {
      state.SkipWithError("reply not decoded");
      break;
    }
    const auto page = tool_record_page<Record>(*reply, 50, project);
    // The counter shows the last page's length, and stays 0 if the first decode failed.
    kept = page.items.size();
    benchmark::DoNotOptimize(page.items.data());
  }
  state.counters["records"] = static_cast<double>(kept);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}

void BM_TaohuaListReply4MiB(benchmark::State& state) {
  // Static, so repeated runs of this function reuse the text, and built ahead of the timed loop.
  static const std::string body = list_reply(true);
  // The lambda fixes the projection's second argument, since the page helper takes a projection of
  // one item.
  decode_project_sort<DesktopTaohuaRecord>(state, body,
                                           [](const Json& item) { return public_taohua_record(item, false); });
}
BENCHMARK(BM_TaohuaListReply4MiB)->Unit(benchmark::kMillisecond);

void BM_DreamListReply4MiB(benchmark::State& state) {
  static const std::string body = list_reply(false);
  decode_project_sort<DesktopDreamRecord>(state, body,
                                          [](const Json& item) { return public_dream_record(item, false); });
}
BENCHMARK(BM_DreamListReply4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
