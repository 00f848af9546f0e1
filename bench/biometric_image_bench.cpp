// Palm and face photos: the Base64 data URL preview of the largest photo the
// upload and the stored-photo load accept (8 MiB), with its kind check.
#include "service/image_checks.h"
#include "tools/biometric_commands.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace zuvo;

void BM_BiometricPreview8MiB(benchmark::State& state) {
  std::string photo("\xFF\xD8\xFF\xE0", 4);
  photo.reserve(tools::kBiometricImageMaxBytes);
  // Varied bytes, so the encoder sees no easy pattern.
  for (std::uint32_t x = 2463534242u; photo.size() < tools::kBiometricImageMaxBytes;) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    photo.push_back(static_cast<char>(x));
  }
  std::size_t written = 0;
  for (auto _ : state) {
    const auto kind = service::biometric_image_kind(photo);
    if (!kind) {
      state.SkipWithError("no image kind");
      return;
    }
    const std::string preview = service::image_data_url(*kind, photo);
    written = preview.size();
    benchmark::DoNotOptimize(preview.data());
  }
  state.counters["preview_bytes"] = static_cast<double>(written);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(photo.size()));
}
BENCHMARK(BM_BiometricPreview8MiB)->Unit(benchmark::kMillisecond);

}  // namespace
