// Lesson media figures against a loopback API and a loopback TLS video host:
// time to the first byte of a small window (the lookup and the fetch of one
// request), throughput of sequential 2 MiB windows, and the memory a request
// holds at its peak when eight run at once.
#include "academy/lesson_media.h"
#include "shell/config.h"
#include "support/fake_service.h"
#include "support/signed_in.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zuvo;

constexpr std::size_t kVideoBytes = 16u << 20;
const std::string kVideoPath = "/app/video/courses/bench.mp4";

// A host that answers any single range of a 16 MiB video.
struct MediaLoopback {
  test::FakeService api;
  test::FakeService video{test::FakeService::Tls};
  test::TempDir config;
  test::MemorySession session{"bench-token-0123456789abcdefghijklmnop"};
  shell::AppHandle app;

  MediaLoopback() : app{config.path(), api.origin(), {}} {
    app.ca_file = video.ca_file();
    app.connect_to.push_back(std::string(config::kDocsHost) + ":443:127.0.0.1:" + std::to_string(video.port()));
    const std::string url = "https://" + std::string(config::kDocsHost) + kVideoPath;
    api.on("GET", "/v1/academy/lessons/7/preview-video",
           test::FakeReply::json(200, R"({"error":0,"data":{"hasAccess":true,"videoUrl":")" + url + "\"}}"));
  }

  // Every request gets the same window: the fake has no range logic of its own.
  void serve_window(std::size_t bytes) {
    test::FakeReply reply = test::FakeReply::text(206, std::string(bytes, 'v'), "video/mp4");
    reply.headers = {{"Content-Range", "bytes 0-" + std::to_string(bytes - 1) + "/" + std::to_string(kVideoBytes)}};
    video.on("GET", kVideoPath, reply);
  }

  shell::SchemeResponse get(std::uint64_t start) {
    return academy::academy_media_protocol_response(app, session.state,
                                                    {"GET",
                                                     "zuvo-media://localhost/academy/lessons/7?preview=1",
                                                     {{"Range", "bytes=" + std::to_string(start) + "-"}},
                                                     {}});
  }
};

MediaLoopback& loopback() {
  static MediaLoopback instance;
  return instance;
}

void BM_MediaFirstByte64KiB(benchmark::State& state) {
  auto& lo = loopback();
  lo.serve_window(64 * 1024);
  for (auto _ : state) {
    auto reply = lo.get(0);
    if (reply.status != 206) state.SkipWithError("no window");
    benchmark::DoNotOptimize(reply.body.data());
  }
}
BENCHMARK(BM_MediaFirstByte64KiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MediaSequentialWindows2MiB(benchmark::State& state) {
  auto& lo = loopback();
  lo.serve_window(academy::kMediaWindowBytes);
  std::uint64_t start = 0;
  for (auto _ : state) {
    auto reply = lo.get(start);
    if (reply.status != 206) {
      state.SkipWithError(("no window: " + std::to_string(reply.status)).c_str());
      break;
    }
    start = (start + reply.body.size()) % kVideoBytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * academy::kMediaWindowBytes));
}
BENCHMARK(BM_MediaSequentialWindows2MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of the process, in bytes.
double resident_bytes() {
  long pages_total = 0;
  long pages_resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Resident memory sampled while eight 2 MiB requests run at once; the
// counter is the peak above the idle process, per request.
void BM_MediaMemoryPerConcurrentRequest(benchmark::State& state) {
  constexpr int kConcurrent = 8;
  auto& lo = loopback();
  lo.serve_window(academy::kMediaWindowBytes);
  double per_request = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const auto idle = static_cast<double>(resident_bytes());
    std::atomic<bool> done{false};
    std::atomic<double> peak{idle};
    std::thread sampler([&] {
      while (!done.load()) {
        const auto now = static_cast<double>(resident_bytes());
        if (now > peak.load()) peak.store(now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    std::vector<std::thread> requests;
    for (int i = 0; i < kConcurrent; ++i) {
      requests.emplace_back([&lo] { benchmark::DoNotOptimize(lo.get(0).status); });
    }
    for (auto& r : requests) r.join();
    done = true;
    sampler.join();
    per_request = std::max(per_request, (peak.load() - idle) / kConcurrent);
  }
  state.counters["rss_per_request_MiB"] = per_request / (1 << 20);
}
BENCHMARK(BM_MediaMemoryPerConcurrentRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
