// The report archive's full load: the 24 list requests it sends at once (nine
// chart report lists, liuyao and four tools status by status, five tools with
// a status list), dispatched by name through the application's registry and
// answered by a loopback service over TLS. The figure is the wall time from
// the first dispatch until the last reply is in.
#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "shell/managed_states.h"
#include "shell/platform_services.h"
#include "support/fake_service.h"
#include "support/signed_in.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace zuvo;

// A page of `count` records with the fields the lists read, in the service's lenient shape.
std::string tool_page(int count) {
  // Ids run down from `count`, so tool_page(30) holds records 30 to 1; a count of 0 would give an
  // empty list.
  std::string items;
  for (int id = count; id >= 1; --id) {
    if (!items.empty()) items += ',';
    items += R"({"id":)" + std::to_string(id) +
             R"(,"status":2,"createdAt":"2024-05-01T08:00:00.000Z","dreamContent":"梦见大海，潮水平缓",)"
             R"("nickname":"张三","namingType":"personal","surname":"李","selectedNames":["明轩","思远"]})";
  }
  // The pagination claims more than the page holds: 30 records, a total of 90, and hasMore set.
  return R"({"error":0,"data":{"items":[)" + items + R"(],"pagination":{"hasMore":true,"total":90}}})";
}

// Chart reports sit under data.list, not data.items, and the pagination gives page, limit and
// total without hasMore.
std::string chart_page(int count) {
  std::string items;
  for (int id = count; id >= 1; --id) {
    if (!items.empty()) items += ',';
    items += R"({"id":)" + std::to_string(id) +
             R"(,"status":2,"baziId":0,"baziName":"我","reportIndex":"丙寅","title":"大运报告",)"
             R"("createdAt":"2024-05-01 08:00:00"})";
  }
  return R"({"error":0,"data":{"list":[)" + items + R"(],"pagination":{"page":1,"limit":30,"total":90}}})";
}

// Member order matters. app needs config and fake to exist first, and destruction runs backwards:
// the dispatcher goes first, then the pool, while env, states and app that they work with are
// still there.
struct ArchiveLoopback {
  test::FakeService fake{test::FakeService::Tls};
  test::TempDir config;
  shell::AppHandle app{config.path(), fake.origin(), {}};
  test::MemorySession session{"bench.archive-token-0123456789abcdef"};
  shell::ManagedStates states;
  shell::HeadlessPlatform platform;
  std::unique_ptr<shell::CommandEnv> env;
  platform::WorkerPool pool;  // one thread per core, as in the application
  std::unique_ptr<shell::Dispatcher> dispatcher;

  ArchiveLoopback() {
    // The fake speaks TLS with its own certificate authority, so the app needs that CA file before
    // the first request goes out.
    app.ca_file = fake.ca_file();
    // The signed-in state is put in place before the dispatcher exists, so no command can run
    // without it.
    states.manage<account::AuthState>(account::AuthState::Options{session.store, {}, {}});
    env = std::make_unique<shell::CommandEnv>(app, states, platform);
    dispatcher = std::make_unique<shell::Dispatcher>(shell::application_commands(), *env, pool);
    // Replies are registered by method and path alone. Calls that differ in report type or status
    // therefore share one canned page.
    for (const char* path : {"/v1/deepseek/getReportsByType", "/v1/ziwei/getReportsByType"}) {
      fake.on("GET", path, test::FakeReply::json(200, chart_page(30)));
    }
    for (const char* path : {"/v1/liuyao", "/v1/jiemeng", "/v1/qiming", "/v1/haoma", "/v1/taohua", "/v1/heyuan",
                             "/v1/hehuo", "/v1/kline", "/v1/palmistry", "/v1/physiognomy"}) {
      fake.on("GET", path, test::FakeReply::json(200, tool_page(30)));
    }
  }
};

ArchiveLoopback& loopback() {
  // Built on the first call and kept for the process, because the library may run a benchmark
  // function several times while it settles the iteration count.
  static ArchiveLoopback instance;
  return instance;
}

// The 24 calls of a full load, with the arguments the page sends.
std::vector<std::pair<std::string, Json>> full_load_calls() {
  // The count adds up as 5 bazi types, 4 ziwei types, 2 statuses times 5 lists, 3 lists and 2
  // modules: 5 + 4 + 10 + 3 + 2 = 24.
  std::vector<std::pair<std::string, Json>> calls;
  for (const char* type : {"bazi_analysis", "dayun_analysis", "liunian_analysis", "liuyue_analysis", "liuri_analysis"}) {
    calls.push_back({"list_bazi_reports_by_type", Json{{"limit", 30}, {"locale", "en"}, {"page", 1}, {"reportType", type}}});
  }
  for (const char* type : {"ziwei_analysis", "ziwei_dayun_analysis", "ziwei_liunian_analysis", "ziwei_liuyue_analysis"}) {
    calls.push_back({"list_ziwei_reports", Json{{"limit", 20}, {"locale", "en"}, {"page", 1}, {"reportType", type}}});
  }
  for (int status : {1, 2}) {
    // This command takes limit and status at the top level; the tool lists below nest them under
    // "query".
    calls.push_back({"list_liuyao_records", Json{{"limit", 20}, {"locale", "en"}, {"status", status}}});
    for (const char* list : {"list_dream_records", "list_qiming_records", "list_haoma_records", "list_taohua_records"}) {
      calls.push_back({list, Json{{"locale", "en"}, {"query", {{"limit", 30}, {"status", status}}}}});
    }
  }
  for (const char* list : {"list_hehun_records", "list_hehuo_records", "list_kline_records"}) {
    // Here one call covers both statuses, passed as comma-separated text instead of a number.
    calls.push_back({list, Json{{"locale", "en"}, {"query", {{"limit", 30}, {"status", "1,2"}}}}});
  }
  for (const char* module : {"palmistry", "physiognomy"}) {
    calls.push_back({"list_biometric_records",
                     Json{{"locale", "en"}, {"query", {{"limit", 30}, {"module", module}, {"status", "1,2,3"}}}}});
  }
  return calls;
}

void BM_ReportArchiveFullLoadTls(benchmark::State& state) {
  // The fixture and the call list are made before the loop, so their cost stays out of the figure.
  auto& lo = loopback();
  const auto calls = full_load_calls();
  for (auto _ : state) {
    // These live for one iteration and the reply callbacks hold references to them, so an
    // iteration must not end before the last callback has run.
    std::mutex mutex;
    std::condition_variable done;
    std::size_t answered = 0;
    std::size_t failed = 0;
    std::string first_error;
    for (const auto& [name, args] : calls) {
      const bool known = lo.dispatcher->dispatch_command({name, args, [&](shell::Reply reply) {
                                                            std::lock_guard lock(mutex);
                                                            // The counter is raised only for a failed reply, and
                                                            // the text is kept just when it was 0, so the first
                                                            // error survives later ones.
                                                            if (!reply.ok && failed++ == 0) first_error = reply.error();
                                                            ++answered;
                                                            // Notified with the lock held: the waiting thread
                                                            // cannot leave wait() and destroy the condition
                                                            // variable before this call is done.
                                                            done.notify_one();
                                                          },
                                                          {}});
      // An unknown name is counted as answered here, or the wait below would never reach 24.
      if (!known) {
        std::lock_guard lock(mutex);
        if (failed++ == 0) first_error = "not a command: " + name;
        ++answered;
      }
    }
    std::unique_lock lock(mutex);
    // The predicate covers replies that arrive before the wait starts, as well as spurious
    // wake-ups.
    done.wait(lock, [&] { return answered == calls.size(); });
    // Failures are looked at only after the full count is in, so returning early leaves no
    // callback with dangling references.
    if (failed > 0) {
      state.SkipWithError(("a list failed: " + first_error).c_str());
      return;
    }
  }
  state.counters["requests"] = static_cast<double>(calls.size());
}
// The work happens on pool threads while this one sleeps, so wall time is the measure, not this
// thread's CPU time.
BENCHMARK(BM_ReportArchiveFullLoadTls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
