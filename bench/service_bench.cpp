// Service client figures: a GET of a 1 MiB list reply through the whole
// request pipeline beside the same GET with plain libcurl (the ratio is the
// `x_plain_curl` counter of the pipeline run), and reading a 4 MiB reply.
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "support/fake_service.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::service;

// A lenient list reply of about `bytes` bytes, in the shape of the record lists.
std::string list_reply(std::size_t bytes) {
  // The 512 spare bytes leave room for the last item and the envelope. For 1 MiB (1,048,576) no
  // item is started once the text has reached 1,048,064 bytes; a target of 512 or less gives an
  // empty list with total 0.
  std::string items;
  int id = 0;
  while (items.size() + 512 < bytes) {
    if (!items.empty()) items += ',';
    ++id;
    // The mixed types are deliberate input for the lenient readers: status is a number in quotes
    // and isFavorite is 1 instead of true.
    items += R"({"id":)" + std::to_string(id) + R"(,"title":"六爻记录 )" + std::to_string(id) +
             R"(","created_at":"2024-02-29T23:59:59.999Z","status":"2","isFavorite":1,"score":87.5,)"
             R"("summary":"一段说明文字，用来填满列表项的内容。"})";
  }
  std::string body =
      R"({"error":0,"message":null,"data":{"items":[)" + items + R"(],"total":)" + std::to_string(id) + "}}";
  return body;
}

// Both GET benchmarks fetch this same route and body, so their ratio compares the clients and not
// the replies. fake and config come before app, which is built from them.
struct Loopback {
  test::FakeService fake;
  test::TempDir config;
  shell::AppHandle app;
  Loopback() : app{config.path(), fake.origin(), {}} {
    fake.on("GET", "/v1/records", test::FakeReply::json(200, list_reply(1 << 20)));
  }
};

Loopback& loopback() {
  static Loopback instance;
  return instance;
}

// libcurl may call this many times for one body, with data that is not null-terminated. Returning
// anything but the full byte count makes it abort the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Written by the plain run and read by the pipeline run, which is registered after it. It stays 0
// when the plain run was filtered out, and then no ratio is reported.
double g_plain_seconds_per_get = 0;

void BM_PlainCurlGet1MiB(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = loopback().fake.origin() + "/v1/records";
  std::size_t bytes = 0;
  // A clock of its own, since the mean has to be handed to another benchmark. It starts after the
  // fixture is built by the line above.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::string body;
    // A fresh handle per iteration means no connection is reused, so connecting is part of the
    // baseline.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("plain GET failed");
    curl_easy_cleanup(curl);
    bytes += body.size();
    benchmark::DoNotOptimize(body.data());
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  // When the library runs this function several times, the last run's mean stays: 0.5 s over 250
  // iterations gives 0.002 s.
  g_plain_seconds_per_get = spent.count() / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PlainCurlGet1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PipelineGet1MiB(benchmark::State& state) {
  const shell::AppHandle& app = loopback().app;
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The client is obtained inside the loop, so its cost counts as part of the pipeline.
    auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
    if (!client) {
      state.SkipWithError("no client");
      break;
    }
    // The request is moved into the send below, so each iteration has to build a new one.
    ApiRequest request(app, HttpMethod::Get, "/v1/records");
    desktop_request(request, app);
    request.bearer("bench-token-aaaaaaaaaaaaaaaaaaaa").language("zh-Hans").query("limit", "50").body_cap(4 << 20);
    // wait() blocks until the reply is in, which keeps the GETs one after another like the plain
    // ones. The 4 MiB cap set above leaves ample room for the 1 MiB body.
    auto response = send_idempotent_get(*client, std::move(request), "BENCH_NETWORK_ERROR").wait();
    if (!response || response->status != 200) state.SkipWithError("pipeline GET failed");
    bytes += response ? response->body.size() : 0;
    benchmark::DoNotOptimize(response);
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  if (g_plain_seconds_per_get > 0) {
    // Mean against mean: 3 ms per GET beside a plain 2 ms gives 1.5, shown as "1.50x plain
    // libcurl".
    const double ratio = spent.count() / static_cast<double>(state.iterations()) / g_plain_seconds_per_get;
    state.counters["x_plain_curl"] = ratio;
    char label[64];
    std::snprintf(label, sizeof label, "%.2fx plain libcurl", ratio);
    state.SetLabel(label);
  }
}
BENCHMARK(BM_PipelineGet1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding a 4 MiB lenient reply and reading every item with the readers.
void BM_ReadListReply4MiB(benchmark::State& state) {
  HttpResponse response;
  response.status = 200;
  response.body = list_reply(4 << 20);
  // The cap equals the size asked of list_reply, which stops short of it, so the reply is not
  // refused for its length.
  const ReplyRules rules{"六爻档案", 4 << 20, "LIUYAO_RECORDS_FAILED", "LIUYAO_RECORDS_INVALID_RESPONSE"};
  std::int64_t ids = 0;
  for (auto _ : state) {
    auto body = read_lenient_reply(response, rules);
    if (!body) {
      state.SkipWithError("reply not read");
      break;
    }
    // These pointers lead into `body`, so they hold only within this iteration.
    const Json* data = json_field(*body, {"data"});
    const Json* items = data ? json_field(*data, {"items", "list"}) : nullptr;
    if (items == nullptr || !items->is_array()) {
      state.SkipWithError("no items");
      break;
    }
    for (const Json& item : *items) {
      ids += json_i64(item, {"id"}).value_or(0);
      benchmark::DoNotOptimize(json_text(item, {"title"}, 120));
      // The items carry created_at, so the second name is the one that matches. The limit of 24 is
      // exactly the length of "2024-02-29T23:59:59.999Z".
      benchmark::DoNotOptimize(valid_utc_timestamp(json_text(item, {"createdAt", "created_at"}, 24).value_or("")));
      benchmark::DoNotOptimize(json_i64(item, {"status"}));
      benchmark::DoNotOptimize(json_flag(item, {"isFavorite", "is_favorite"}));
      benchmark::DoNotOptimize(json_f64(item, {"score"}));
    }
  }
  // Using the sum after the loop keeps the compiler from dropping the id reads.
  benchmark::DoNotOptimize(ids);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(response.body.size()));
}
BENCHMARK(BM_ReadListReply4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
