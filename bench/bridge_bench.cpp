// The host's share of one page call: the message read as the bridge reads it,
// a synchronous command dispatched through the application's registry, and
// the answer's envelope text. The window's round trip (scripts/bench.sh)
// holds this beside everything WebKit does per call.
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "shell/page_json.h"
#include "shell/platform_services.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::shell;

class InlineRunner final : public platform::TaskRunner {
 public:
  void spawn(std::function<void()> task) override { task(); }
};

void BM_BridgeCallHostSide(benchmark::State& state) {
  AppHandle app{{}, "https://api.example.test", {}};
  ManagedStates states;
  HeadlessPlatform platform;
  const CommandEnv env{app, states, platform};
  InlineRunner runner;
  Dispatcher dispatcher(application_commands(), env, runner);
  const std::string message = R"({"cmd":"runtime_info","args":{}})";
  for (auto _ : state) {
    std::optional<Json> parsed = parse_page_json(message);
    Invocation call;
    call.name = (*parsed)["cmd"].get<std::string>();
    call.payload = std::move((*parsed)["args"]);
    std::string envelope;
    call.respond = [&envelope](Reply reply) { envelope = bridge_answer_text(reply); };
    dispatcher.dispatch_command(std::move(call));
    benchmark::DoNotOptimize(envelope.data());
  }
}
BENCHMARK(BM_BridgeCallHostSide)->Unit(benchmark::kMicrosecond);

}  // namespace
