// libFuzzer target: arbitrary bytes as the page's message text and argument
// object, through the JSON reader, the argument reader and the dispatcher.
// Every accepted call must be answered exactly once, and every argument
// failure must carry the one argument-error form.
#include "platform/json.h"
#include "shell/command_glue.h"
#include "shell/dispatcher.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zuvo::shell {
namespace {

// One parameter for each type the argument reader handles. The body cannot fail, so an error reply
// for this command comes from reading the arguments.
Result<NoReply> take_all(const CommandEnv&, std::string, bool, std::int64_t, std::uint8_t, std::uint16_t,
                         std::uint32_t, std::uint64_t, std::int8_t, double, std::vector<std::int64_t>,
                         std::optional<double>, std::optional<std::string>) {
  return NoReply{};
}

Result<NoReply> take_none(const CommandEnv&) { return NoReply{}; }

class Inline final : public TaskRunner {
 public:
  // Runs the task before spawn returns, so the Async command has also answered by the time the
  // answers are counted.
  void spawn(std::function<void()> task) override { task(); }
};

const CommandRegistry& registry() {
  // The argument list must follow take_all's parameters in order and type. The last two are
  // Optional and match its std::optional parameters.
  static const CommandRegistry r({
      {"take_all_types", CommandMode::Sync,
       &run_command<&take_all, Required<"text", std::string>, Required<"flag", bool>, Required<"i64", std::int64_t>,
                    Required<"u8", std::uint8_t>, Required<"u16", std::uint16_t>, Required<"u32", std::uint32_t>,
                    Required<"u64", std::uint64_t>, Required<"i8", std::int8_t>, Required<"f64", double>,
                    Required<"ids", std::vector<std::int64_t>>, Optional<"lon", double>,
                    Optional<"locale", std::string>>},
      {"take_nothing", CommandMode::Async, &run_command<&take_none>},
  });
  return r;
}

}  // namespace
}  // namespace zuvo::shell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo;
  if (size == 0) return 0;
  // Static, so the setup is done once and shared by all inputs of the run.
  static shell::AppHandle app;
  static shell::ManagedStates states;
  static shell::HeadlessPlatform platform;
  static const shell::CommandEnv env{app, states, platform};
  static shell::Inline runner;
  static shell::Dispatcher dispatcher(shell::registry(), env, runner);

  // Bit 0 picks the payload form and bit 1 the command: a first byte of 3 sends raw bytes to
  // take_nothing, and 0 sends JSON to take_all_types.
  const bool bytes_payload = (data[0] & 1) != 0;
  const std::string name = (data[0] & 2) ? "take_nothing" : "take_all_types";
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  shell::Invocation inv;
  inv.name = name;
  if (bytes_payload) {
    inv.payload = shell::RawBytes(data + 1, data + size);
  } else {
    auto parsed = platform::parse_json(text);
    if (!parsed) return 0;
    inv.payload = std::move(*parsed);
  }
  int answers = 0;
  inv.respond = [&](shell::Reply reply) {
    ++answers;
    // rfind with position 0 matches only at the start of the text, which makes it a prefix test.
    if (!reply.ok && reply.error().rfind("invalid args `", 0) != 0) std::abort();
  };
  // A false return would mean the call was not accepted; both names are registered, so that must
  // not happen for any payload.
  if (!dispatcher.dispatch_command(std::move(inv))) std::abort();
  if (answers != 1) std::abort();
  return 0;
}
