// Tool report reads: a 4 MiB report reply read as the pipeline hands it on
// (size cap, strict envelope, message rule) and projected into the page's
// record, for a dream report (its text through the dream projection) and a
// life K-line report (structured content through the K-line mapper).
#include "platform/json.h"
#include "reports/report_sources.h"
#include "reports/tool_report_replies.h"
#include "service/http_response.h"
#include "service/reply.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::reports;

constexpr std::size_t kReplyCap = 4'194'304;

// A reply just under the cap: a long interpretation, or a K-line of many years.
std::string report_reply(bool kline) {
  std::string body;
  if (kline) {
    std::string years;
    for (int year = 0; body.size() + years.size() + 512 < kReplyCap; ++year) {
      if (!years.empty()) years += ',';
      years += R"({"year":)" + std::to_string(1900 + year % 200) +
               R"(,"open":61.5,"close":63.25,"high":70,"low":58,"text":"流年平稳，宜守不宜攻，贵人在东南。"})";
      if (years.size() + 512 >= kReplyCap) break;
    }
    body = R"({"error":0,"message":null,"data":{"record":{"id":42,"status":2},"answerContent":{"years":[)" + years +
           "]}}}";
  } else {
    std::string text;
    while (text.size() + 512 < kReplyCap) text += "梦见大海，潮水平缓，主近期心境安宁，宜静思，不宜远行。\\n";
    body = R"({"error":0,"message":null,"data":{"record":{"id":42,"dreamContent":"梦见大海","status":2,)"
           R"("answerContent":")" +
           text + "\"}}}";
  }
  return body;
}

void read_and_project(benchmark::State& state, bool kline) {
  service::HttpResponse response{200, {}, report_reply(kline)};
  const service::ReplyRules rules{
      .label = "报告", .cap = kReplyCap, .failed_code = "LOAD_FAILED", .invalid_code = "INVALID_RESPONSE"};
  for (auto _ : state) {
    auto data = service::read_typed_reply(response, rules);
    if (!data) {
      state.SkipWithError(data.error().c_str());
      break;
    }
    Json record;
    if (kline) {
      auto update = public_kline_report_update(*data, 42);
      if (update) record = Json(*update);
    } else if (auto projected = report_projections().dream(report_target(*data), true)) {
      record = std::move(*projected);
    }
    if (record.is_null()) {
      state.SkipWithError("report not projected");
      break;
    }
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(response.body.size()));
}

void BM_DreamReportReply4MiB(benchmark::State& state) {
  read_and_project(state, false);
}
void BM_KlineReportReply4MiB(benchmark::State& state) {
  read_and_project(state, true);
}

BENCHMARK(BM_DreamReportReply4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KlineReportReply4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
