/*
 * Sends commands through a real dispatcher and worker pool and checks argument conversion, error
 * texts, the thread a handler runs on, and the text form of replies. A registry of small handlers
 * maps names to functions, and the fixture's call helper dispatches one invocation and waits for
 * its reply under a mutex and condition variable. A name that isn't registered is reported through
 * the return value of the dispatch, so the helper waits only after acceptance. The last tests
 * cover the application's own registry, the reply envelope and duplicate names.
 */
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "shell/command_glue.h"
#include "shell/dispatcher.h"
#include "shell/runtime_info.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace zuvo::shell {
namespace {

// Text that doesn't parse is recorded as a failure, but the test goes on with a null value.
Json parse(std::string_view text) {
  auto v = platform::parse_json(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(Json());
}

// Sends back what it received after conversion, so a value cut down on the way in shows in the
// reply. A missing longitude is reported as the string "absent", which no number can be mistaken
// for.
Result<Json> echo_types(const CommandEnv&, std::string text, bool flag, std::int64_t i64, std::uint8_t u8,
                        std::uint16_t u16, std::uint32_t u32, std::uint64_t u64, std::int8_t i8, double f64,
                        std::vector<std::int64_t> ids, std::optional<double> longitude) {
  return Json{{"text", text}, {"flag", flag}, {"i64", i64},           {"u8", u8},
              {"u16", u16},   {"u32", u32},   {"u64", u64},           {"i8", i8},
              {"f64", f64},   {"ids", ids},   {"longitude", longitude ? Json(*longitude) : Json("absent")}};
}

Result<NoReply> nothing(const CommandEnv&) { return NoReply{}; }
Result<std::optional<std::string>> maybe(const CommandEnv&, bool present) {
  return present ? std::optional<std::string>("here") : std::nullopt;
}
Result<std::string> refuse(const CommandEnv&) { return fail("INVALID_COIN_CODE"); }
Result<std::string> explode(const CommandEnv&) { throw std::runtime_error("boom"); }
// Puts the id of the running thread in the reply, which lets a test tell an inline call from one
// on a worker.
Result<std::string> where(const CommandEnv&, std::string tag) {
  std::ostringstream id;
  id << std::this_thread::get_id();
  return tag + "@" + id.str();
}

const CommandRegistry& test_commands() {
  // The argument descriptions are matched to the handler's parameters by position. Their order
  // also decides which missing argument is reported, so the two lists have to change together.
  static const CommandRegistry registry({
      {"echo_types", CommandMode::Sync,
       &run_command<&echo_types, Required<"text", std::string>, Required<"flag", bool>,
                    Required<"i64", std::int64_t>, Required<"u8", std::uint8_t>, Required<"u16", std::uint16_t>,
                    Required<"u32", std::uint32_t>, Required<"u64", std::uint64_t>, Required<"i8", std::int8_t>,
                    Required<"f64", double>, Required<"ids", std::vector<std::int64_t>>,
                    Optional<"longitude", double>>},
      {"nothing_here", CommandMode::Sync, &run_command<&nothing>},
      {"maybe_value", CommandMode::Sync, &run_command<&maybe, Required<"present", bool>>},
      {"refuse_always", CommandMode::Sync, &run_command<&refuse>},
      {"explode_now", CommandMode::Async, &run_command<&explode>},
      {"sync_where", CommandMode::Sync, &run_command<&where, Required<"tag", std::string>>},
      {"async_where", CommandMode::Async, &run_command<&where, Required<"tag", std::string>>},
  });
  return registry;
}

// Runs tasks on a real pool; the replies are awaited with a condition variable.
class DispatcherTest : public ::testing::Test {
 protected:
  struct Outcome {
    bool accepted = false;
    std::optional<Reply> reply;
  };

  // Dispatches one call and waits for its reply. The dispatcher is local, so an accepted call is
  // answered before it goes away.
  Outcome call(const CommandRegistry& registry, std::string name, std::variant<Json, RawBytes> payload) {
    Dispatcher dispatcher(registry, env_, pool_);
    // Shared with the callback because a worker may still be inside put, about to notify, when
    // take has already returned here. A waiter on the stack could be destroyed under it.
    auto state = std::make_shared<Waiter>();
    Invocation inv{std::move(name), std::move(payload), [state](Reply r) { state->put(std::move(r)); }, {}};
    Outcome out;
    out.accepted = dispatcher.dispatch_command(std::move(inv));
    // Without acceptance no reply is coming, and take has no time limit, so waiting would hang.
    if (out.accepted) out.reply = state->take();
    return out;
  }

  Reply call_ok(std::string name, std::string_view json_args) {
    Outcome out = call(test_commands(), std::move(name), parse(json_args));
    EXPECT_TRUE(out.accepted);
    // A missing reply becomes a failure reply, which makes the calling test fail without reading
    // an empty optional.
    return out.reply.value_or(Reply::failure("no reply"));
  }

  struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<Reply> reply;
    int answers = 0;
    // Keeps the latest reply and counts each one, so repeated answers can be noticed. Both fields
    // are touched only under the mutex.
    void put(Reply r) {
      std::lock_guard lock(mutex);
      ++answers;
      reply = std::move(r);
      cv.notify_all();
    }
    Reply take() {
      std::unique_lock lock(mutex);
      // The predicate is checked before sleeping, so a reply that arrived before this call isn't
      // missed.
      cv.wait(lock, [&] { return reply.has_value(); });
      return *reply;
    }
  };

  AppHandle app_{"/nonexistent", "https://api.example.test", {}};
  ManagedStates states_;
  HeadlessPlatform platform_;
  // Built from the three members above, which therefore have to be declared first. The pool comes
  // last and is destroyed first, while the state its tasks use still exists.
  CommandEnv env_{app_, states_, platform_};
  platform::WorkerPool pool_{2};
};

// Integers sit at a limit of their type, for example -128 for i8 and 2^64 - 1 for u64, and the
// string and list are empty. Longitude is left out, and an unknown key is included that must be
// ignored. Other tests change single entries of this text, so it has to stay acceptable as a
// whole.
constexpr std::string_view kGoodArgs =
    R"({"text":"","flag":true,"i64":-9223372036854775808,"u8":255,"u16":65535,"u32":4294967295,)"
    R"("u64":18446744073709551615,"i8":-128,"f64":326,"ids":[],"unknown":{"ignored":true}})";

TEST_F(DispatcherTest, AcceptsEveryTypeAtItsLimits) {
  Reply reply = call_ok("echo_types", kGoodArgs);
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  EXPECT_EQ(reply.value["i64"], std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(reply.value["u64"], std::numeric_limits<std::uint64_t>::max());
  // The argument was written as the integer 326, so a double parameter accepts integer JSON too.
  EXPECT_EQ(reply.value["f64"], 326.0);
  EXPECT_EQ(reply.value["longitude"], "absent");
}

struct ArgCase {
  const char* key;
  const char* value;  // JSON text replacing the argument's value
  const char* expected;  // expected error text; nullptr = accepted
};

// Puts one bad value at a time into the good arguments and compares the full error text, so the
// wording of the messages is fixed as well.
TEST_F(DispatcherTest, RejectsValuesPastTheirTypeWithTheArgumentError) {
  // How the number was parsed decides the message. 2^63 still fits an unsigned integer, so for i64
  // it is an integer out of range; 2^64 fits none and is reported as floating point. Likewise 1.0
  // is refused for an integer despite its whole value, and is printed as 1. A bad list element is
  // reported under the name of the list, and null for the optional longitude counts as absent.
  const ArgCase cases[] = {
      {"u8", "256", "invalid args `u8` for command `echo_types`: invalid value: integer `256`, expected u8"},
      {"u8", "-1", "invalid args `u8` for command `echo_types`: invalid value: integer `-1`, expected u8"},
      {"u16", "70000", "invalid args `u16` for command `echo_types`: invalid value: integer `70000`, expected u16"},
      {"u16", "326.5",
       "invalid args `u16` for command `echo_types`: invalid type: floating point `326.5`, expected u16"},
      {"u16", "100", nullptr},
      {"u16", "\"100\"", "invalid args `u16` for command `echo_types`: invalid type: string \"100\", expected u16"},
      {"u32", "4294967296", "invalid args `u32` for command `echo_types`: invalid value: integer `4294967296`, "
                            "expected u32"},
      {"u64", "-1", "invalid args `u64` for command `echo_types`: invalid value: integer `-1`, expected u64"},
      {"u64", "18446744073709551616",
       "invalid args `u64` for command `echo_types`: invalid type: floating point `18446744073709551616`, "
       "expected u64"},
      {"i8", "127", nullptr},
      {"i8", "-129", "invalid args `i8` for command `echo_types`: invalid value: integer `-129`, expected i8"},
      {"i8", "128", "invalid args `i8` for command `echo_types`: invalid value: integer `128`, expected i8"},
      {"i64", "9223372036854775807", nullptr},
      {"i64", "9223372036854775808",
       "invalid args `i64` for command `echo_types`: invalid value: integer `9223372036854775808`, expected i64"},
      {"i64", "1.0", "invalid args `i64` for command `echo_types`: invalid type: floating point `1`, expected i64"},
      {"f64", "-0.25", nullptr},
      {"f64", "\"1\"", "invalid args `f64` for command `echo_types`: invalid type: string \"1\", expected f64"},
      {"flag", "1", "invalid args `flag` for command `echo_types`: invalid type: integer `1`, expected a boolean"},
      {"text", "null", "invalid args `text` for command `echo_types`: invalid type: null, expected a string"},
      {"text", "[]", "invalid args `text` for command `echo_types`: invalid type: sequence, expected a string"},
      {"ids", "[1,-2,9007199254740993]", nullptr},
      {"ids", "[1,\"2\"]", "invalid args `ids` for command `echo_types`: invalid type: string \"2\", expected i64"},
      {"ids", "{}", "invalid args `ids` for command `echo_types`: invalid type: map, expected a sequence"},
      {"longitude", "null", nullptr},
      {"longitude", "121.5", nullptr},
      {"longitude", "\"121.5\"",
       "invalid args `longitude` for command `echo_types`: invalid type: string \"121.5\", expected f64"},
  };
  for (const ArgCase& c : cases) {
    // Starts from a fresh copy each time, so a value replaced for one case doesn't carry over to
    // the next.
    Json args = parse(kGoodArgs);
    args[c.key] = parse(c.value);
    Reply reply = call_ok("echo_types", args.dump());
    if (c.expected == nullptr) {
      EXPECT_TRUE(reply.ok) << c.key << "=" << c.value << ": " << reply.value.dump();
    } else {
      ASSERT_FALSE(reply.ok) << c.key << "=" << c.value;
      EXPECT_EQ(reply.error(), c.expected);
    }
  }
}

TEST_F(DispatcherTest, ReportsTheFirstMissingArgumentInDeclaredOrder) {
  // An array, null or a number has no keys to look up, so each behaves like an empty object and
  // the first declared argument is missing.
  for (std::string_view args : {"{}", "[]", "null", "3"}) {
    Reply reply = call_ok("echo_types", args);
    ASSERT_FALSE(reply.ok);
    EXPECT_EQ(reply.error(),
              "invalid args `text` for command `echo_types`: command echo_types missing required key text");
  }
  Json args = parse(kGoodArgs);
  // Two arguments are missing, and u16 is named because the handler declares it before f64.
  args.erase("u16");
  args.erase("f64");
  EXPECT_EQ(call_ok("echo_types", args.dump()).error(),
            "invalid args `u16` for command `echo_types`: command echo_types missing required key u16");
}

TEST_F(DispatcherTest, RawBytesFailTheFirstArgumentButNotArgumentlessCommands) {
  // Raw bytes have no keys either, but the message differs from that of a missing key: it names
  // the kind of payload.
  Outcome out = call(test_commands(), "echo_types", RawBytes{1, 2, 3});
  ASSERT_TRUE(out.accepted);
  EXPECT_EQ(out.reply->error(),
            "invalid args `text` for command `echo_types`: command echo_types expected a value for key text but "
            "the IPC call used a bytes payload");
  // This command reads no arguments, so the kind of payload is never looked at.
  out = call(test_commands(), "nothing_here", RawBytes{});
  ASSERT_TRUE(out.reply->ok);
}

TEST_F(DispatcherTest, AbsentRepliesAreNullAndFailuresPassUnchanged) {
  EXPECT_EQ(call_ok("nothing_here", "{}").value, Json(nullptr));
  EXPECT_EQ(call_ok("maybe_value", R"({"present":false})").value, Json(nullptr));
  EXPECT_EQ(call_ok("maybe_value", R"({"present":true})").value, Json("here"));
  Reply refused = call_ok("refuse_always", "{}");
  ASSERT_FALSE(refused.ok);
  EXPECT_EQ(refused.error(), "INVALID_COIN_CODE");
  Reply exploded = call_ok("explode_now", "{}");
  ASSERT_FALSE(exploded.ok);
  // Only the exception's text is looked for; the wording around it is left open here.
  EXPECT_NE(exploded.error().find("boom"), std::string::npos);
}

TEST_F(DispatcherTest, UnknownNamesAreLeftUnanswered) {
  // Names must match exactly: case, a missing letter, surrounding spaces and the empty name all
  // lead to refusal.
  for (const char* name : {"SYNC_WHERE", "sync_wher", " sync_where", "sync_where ", "", "plugin:window|title"}) {
    Outcome out = call(test_commands(), name, Json::object());
    EXPECT_FALSE(out.accepted) << '"' << name << '"';
  }
  // The name is inserted as given, so its leading space makes two spaces in the text.
  EXPECT_EQ(command_not_found(" sync_where"), "Command  sync_where not found");
}

TEST_F(DispatcherTest, SyncRunsInlineAndAsyncOnAWorker) {
  std::ostringstream self;
  self << std::this_thread::get_id();
  const std::string here = "s@" + self.str();

  Dispatcher dispatcher(test_commands(), env_, pool_);
  auto waiter = std::make_shared<Waiter>();
  ASSERT_TRUE(dispatcher.dispatch_command({"sync_where", parse(R"({"tag":"s"})"), [waiter](Reply r) { waiter->put(r); }, {}}));
  {
    // Looks at the reply without waiting, since waiting would hide an answer that came late. The
    // lock is held because the callback writes the same field.
    std::lock_guard lock(waiter->mutex);
    ASSERT_TRUE(waiter->reply.has_value()) << "a synchronous command answers before dispatch returns";
    EXPECT_EQ(waiter->reply->value, here);
  }

  Reply async = call_ok("async_where", R"({"tag":"s"})");
  ASSERT_TRUE(async.ok);
  // The tag is the same in both calls, so the replies can differ only in the thread id.
  EXPECT_NE(async.value, here);

  // A missing argument of an async command is accepted, then answered by its task.
  Outcome missing = call(test_commands(), "async_where", Json::object());
  EXPECT_TRUE(missing.accepted);
  EXPECT_EQ(missing.reply->error(),
            "invalid args `tag` for command `async_where`: command async_where missing required key tag");
}

TEST_F(DispatcherTest, ManyAsyncCallsAreEachAnsweredOnce) {
  Dispatcher dispatcher(test_commands(), env_, pool_);
  constexpr int kCalls = 200;
  auto waiter = std::make_shared<Waiter>();
  for (int i = 0; i < kCalls; ++i) {
    // The callbacks share one waiter and overwrite its reply, so the count is what this test goes
    // by.
    ASSERT_TRUE(dispatcher.dispatch_command({"async_where", parse(R"({"tag":"x"})"), [waiter](Reply r) { waiter->put(r); }, {}}));
  }
  std::unique_lock lock(waiter->mutex);
  // Releases the lock while waiting, without which the workers couldn't record their answers.
  waiter->cv.wait(lock, [&] { return waiter->answers == kCalls; });
  EXPECT_EQ(waiter->answers, kCalls);
}

TEST_F(DispatcherTest, TheApplicationRegistryAnswersRuntimeInfo) {
  const CommandEntry* entry = application_commands().find("runtime_info");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->mode, CommandMode::Sync);
  for (const CommandEntry& e : application_commands().entries()) {
    // Keeps registered names between 8 and 40 characters, both ends included; a new command has to
    // fit.
    EXPECT_GE(e.name.size(), 8u) << e.name;
    EXPECT_LE(e.name.size(), 40u) << e.name;
  }
  // The extra argument must be ignored, and the origin in the reply is the one given to app_.
  // Comparing dumped text also fixes the order of the keys.
  Outcome out = call(application_commands(), "runtime_info", parse(R"({"extra":1})"));
  ASSERT_TRUE(out.reply->ok);
  EXPECT_EQ(out.reply->value.dump(),
            R"({"apiOrigin":"https://api.example.test","distributionChannel":"direct-international",)"
            R"("name":"Tevrando","platform":"macos","version":"1.0.2"})");
}

TEST(BridgeAnswerTest, EnvelopesEveryKindOfReplyAsThePageReadsIt) {
  Reply written = Reply::success(Json{{"ignored", true}});
  // Text set on a reply takes the place of its value. It keeps 121.50 as written, where a parsed
  // number would be printed as 121.5.
  written.text = R"({"amount":121.50})";
  const struct {
    const char* what;
    Reply reply;
    std::string expected;
  } cases[] = {
      {"a value", Reply::success(Json{{"b", 1}, {"a", "x"}}), R"({"ok":true,"value":{"b":1,"a":"x"}})"},
      {"no value", Reply::success(nullptr), R"({"ok":true,"value":null})"},
      {"its own written form", written, R"({"ok":true,"value":{"amount":121.50}})"},
      {"an error", Reply::failure("INVALID_COIN_CODE"), R"({"ok":false,"error":"INVALID_COIN_CODE"})"},
      {"an error with quotes and a line break", Reply::failure("say \"hi\"\nnow"),
       R"({"ok":false,"error":"say \"hi\"\nnow"})"},
      // Bytes that are not UTF-8 become U+FFFD rather than losing the answer.
      {"an error that is not UTF-8", Reply::failure(std::string("bad \xff byte")),
       "{\"ok\":false,\"error\":\"bad \xEF\xBF\xBD byte\"}"},
  };
  for (const auto& c : cases) {
    const std::string text = bridge_answer_text(c.reply);
    EXPECT_EQ(text, c.expected) << c.what;
    // Reading the text back shows that it is valid JSON, including the cases with quotes, a line
    // break and a replaced byte.
    const auto read = platform::parse_json(text);
    ASSERT_TRUE(read.has_value()) << c.what;
    EXPECT_EQ(read->at("ok").get<bool>(), c.reply.ok) << c.what;
  }
  // The value's text alone is the same writing, without the envelope.
  EXPECT_EQ(Reply::success(Json{{"k", "\xff"}}).value_text(), "{\"k\":\"\xEF\xBF\xBD\"}");
}

TEST(CommandRegistryTest, RefusesADuplicateName) {
  // The names collide although the modes differ, as the name alone identifies a command. The null
  // handlers are harmless because the constructor throws before one could be called.
  EXPECT_THROW(CommandRegistry({{"same_name", CommandMode::Sync, nullptr}, {"same_name", CommandMode::Async, nullptr}}),
               std::logic_error);
}

}  // namespace
}  // namespace zuvo::shell
