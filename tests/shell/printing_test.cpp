#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "shell/printing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::shell {
namespace {

// Remembers what printing was asked for; answers as configured.
class RecordingPrinter final : public HeadlessPlatform {
 public:
  bool print_webview(WindowRef window, PrintOrientation orientation) override {
    asked = std::pair{window.native, orientation};
    return starts;
  }
  bool starts = true;
  std::optional<std::pair<void*, PrintOrientation>> asked;
};

class InlineRunner final : public TaskRunner {
 public:
  void spawn(std::function<void()> task) override { task(); }
};

class PrintWebviewTest : public ::testing::Test {
 protected:
  Reply call(std::string_view json_args) {
    auto args = platform::parse_json(json_args);
    EXPECT_TRUE(args) << json_args;
    std::optional<Reply> answer;
    Invocation inv{"print_webview", args.value_or(Json()), [&](Reply r) { answer = std::move(r); },
                   WindowRef{&window_}};
    Dispatcher dispatcher(application_commands(), env_, runner_);
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(inv)));
    return answer.value_or(Reply::failure("no answer"));
  }

  int window_ = 0;  // stands in for the calling window
  AppHandle app_{"/nonexistent", "https://api.example.test", {}};
  ManagedStates states_;
  RecordingPrinter printer_;
  CommandEnv env_{app_, states_, printer_};
  InlineRunner runner_;
};

TEST_F(PrintWebviewTest, AcceptsTheTwoOrientationsInBothForms) {
  const struct {
    const char* args;
    PrintOrientation expected;
  } cases[] = {
      {R"({"orientation":"landscape"})", PrintOrientation::Landscape},
      {R"({"orientation":"portrait"})", PrintOrientation::Portrait},
      {R"({"orientation":{"landscape":null}})", PrintOrientation::Landscape},
      {R"({"orientation":{"portrait":null}})", PrintOrientation::Portrait},
      {R"({"orientation":"portrait","window":"ignored","extra":[1]})", PrintOrientation::Portrait},
  };
  for (const auto& c : cases) {
    printer_.asked.reset();
    const Reply reply = call(c.args);
    ASSERT_TRUE(reply.ok) << c.args << ": " << reply.value.dump();
    EXPECT_TRUE(reply.value.is_null()) << c.args;
    ASSERT_TRUE(printer_.asked) << c.args;
    EXPECT_EQ(printer_.asked->first, &window_) << "the shell's window is used, never the page's";
    EXPECT_EQ(printer_.asked->second, c.expected) << c.args;
  }
}

TEST_F(PrintWebviewTest, RefusesAnyOtherOrientationBeforePrinting) {
  const std::string prefix = "invalid args `orientation` for command `print_webview`: ";
  const std::string unknown = ", expected `landscape` or `portrait`";
  const struct {
    const char* args;
    std::string error;
  } cases[] = {
      {R"({"orientation":"Landscape"})", prefix + "unknown variant `Landscape`" + unknown},
      {R"({"orientation":"PORTRAIT"})", prefix + "unknown variant `PORTRAIT`" + unknown},
      {R"({"orientation":""})", prefix + "unknown variant ``" + unknown},
      {R"({"orientation":" landscape"})", prefix + "unknown variant ` landscape`" + unknown},
      {R"({"orientation":{}})", prefix + "invalid value: map, expected map with a single key"},
      {R"({"orientation":{"landscape":null,"portrait":null}})",
       prefix + "invalid value: map, expected map with a single key"},
      {R"({"orientation":{"Landscape":null}})", prefix + "unknown variant `Landscape`" + unknown},
      {R"({"orientation":{"landscape":true}})", prefix + "invalid type: boolean `true`, expected unit"},
      {R"({"orientation":{"portrait":{}}})", prefix + "invalid type: map, expected unit"},
      {R"({"orientation":1})", prefix + "invalid type: integer `1`, expected string or map"},
      {R"({"orientation":["landscape"]})", prefix + "invalid type: sequence, expected string or map"},
      {R"({"orientation":null})", prefix + "invalid type: null, expected string or map"},
      {R"({})", prefix + "command print_webview missing required key orientation"},
  };
  for (const auto& c : cases) {
    printer_.asked.reset();
    const Reply reply = call(c.args);
    ASSERT_FALSE(reply.ok) << c.args;
    EXPECT_EQ(reply.error(), c.error);
    EXPECT_FALSE(printer_.asked) << c.args << " reached the printer";
  }
}

TEST_F(PrintWebviewTest, APrintThatCannotStartAnswersTheDialogFailure) {
  printer_.starts = false;
  const Reply reply = call(R"({"orientation":"landscape"})");
  ASSERT_FALSE(reply.ok);
  EXPECT_EQ(reply.error(), "PRINT_DIALOG_FAILED");
}

}  // namespace
}  // namespace zuvo::shell
