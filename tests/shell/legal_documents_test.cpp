/*
 * Checks how a locale turns into a website address and how the legal-document command opens it.
 * The locale table calls website_url directly, while the fixture tests call open_legal_document or
 * send JSON arguments through the Dispatcher. Both fixture routes end in a platform stub that logs
 * URLs in place of a browser. That log lives as long as the fixture, so table loops empty it
 * before each row.
 */
#include "shell/legal_documents.h"

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::shell {
namespace {

// Records every URL handed to the browser and answers as told.
class RecordingPlatform : public HeadlessPlatform {
 public:
  bool open_url(const std::string& url) override {
    // Logged before the answer is given, so a failed open still shows which address was tried.
    opened.push_back(url);
    return succeed;
  }
  std::vector<std::string> opened;
  bool succeed = true;
};

class InlineRunner : public TaskRunner {
 public:
  // The task has finished by the time spawn returns, which lets dispatch read its reply without
  // waiting.
  void spawn(std::function<void()> task) override { task(); }
};

class LegalDocumentsTest : public ::testing::Test {
 protected:
  // Runs one command through the application's command table. The args must be valid JSON, since
  // value() is taken without a check. The callback writes to a local by reference, so it has to
  // run before this method returns; if it does not run at all, the caller gets the failure "no
  // reply".
  Reply dispatch(std::string_view args) {
    InlineRunner runner;
    Dispatcher dispatcher(application_commands(), env_, runner);
    std::optional<Reply> reply;
    Invocation inv{
        "open_legal_document", platform::parse_json(args).value(), [&](Reply r) { reply = std::move(r); }, {}};
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(inv)));
    return reply.value_or(Reply::failure("no reply"));
  }

  AppHandle app_{"/nonexistent", "https://api.example.test", {}};
  ManagedStates states_;
  RecordingPlatform platform_;
  // Keep this below the three members it is built from, because members are initialised in
  // declaration order.
  CommandEnv env_{app_, states_, platform_};
};

TEST(WebsiteUrlTest, PrefixesTheInterfaceLanguageOrFallsBackToSimplifiedChinese) {
  struct Case {
    std::optional<std::string_view> locale;
    const char* url;
  };
  // Sixteen and seventeen letters mark the length boundary: the first is an unknown locale without
  // a prefix, the second counts as malformed. The row built with length 3 keeps its NUL byte,
  // which a plain literal would lose.
  const Case cases[] = {
      // The seven interface languages.
      {"zh-Hans", "https://www.tevrando.com/hans/p"},
      {"zh-Hant", "https://www.tevrando.com/hant/p"},
      {"en", "https://www.tevrando.com/p"},
      {"es", "https://www.tevrando.com/es/p"},
      {"ja", "https://www.tevrando.com/ja/p"},
      {"ko", "https://www.tevrando.com/ko/p"},
      {"th", "https://www.tevrando.com/th/p"},
      // Well-formed but not one of the six: no prefix.
      {"fr", "https://www.tevrando.com/p"},
      {"en-US", "https://www.tevrando.com/p"},
      {"zh-hans", "https://www.tevrando.com/p"},
      {"ES", "https://www.tevrando.com/p"},
      {"zh-Hansx", "https://www.tevrando.com/p"},
      {"-", "https://www.tevrando.com/p"},
      {"abcdefghijklmnop", "https://www.tevrando.com/p"},
      // Malformed, or none: treated as zh-Hans.
      {std::nullopt, "https://www.tevrando.com/hans/p"},
      {"", "https://www.tevrando.com/hans/p"},
      {"zh_Hans", "https://www.tevrando.com/hans/p"},
      {"es-419", "https://www.tevrando.com/hans/p"},
      {"abcdefghijklmnopq", "https://www.tevrando.com/hans/p"},
      {" en", "https://www.tevrando.com/hans/p"},
      {"en/../x", "https://www.tevrando.com/hans/p"},
      {"ja?x=1", "https://www.tevrando.com/hans/p"},
      {"\xC3\xA9s", "https://www.tevrando.com/hans/p"},
      {std::string_view("es\0", 3), "https://www.tevrando.com/hans/p"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(website_url(c.locale, "/p"), c.url) << (c.locale ? *c.locale : "<none>");
  }
}

TEST_F(LegalDocumentsTest, OpensOnlyTheTwoDocumentsInTheBrowser) {
  struct Case {
    const char* document;
    std::optional<std::string> locale;
    const char* opened;  // nullptr: refused with INVALID_LEGAL_DOCUMENT, nothing opened
  };
  // Document names are matched exactly, so a capital letter or a space at either end is refused.
  // An unknown locale such as "ES" is not refused; it just gets no prefix.
  const Case cases[] = {
      {"privacy", "ko", "https://www.tevrando.com/ko/legal/tevrando/privacy"},
      {"agreement", "en", "https://www.tevrando.com/legal/tevrando/agreement"},
      {"agreement", "zh-Hant", "https://www.tevrando.com/hant/legal/tevrando/agreement"},
      {"privacy", std::nullopt, "https://www.tevrando.com/hans/legal/tevrando/privacy"},
      {"privacy", "", "https://www.tevrando.com/hans/legal/tevrando/privacy"},
      {"privacy", "ES", "https://www.tevrando.com/legal/tevrando/privacy"},
      {"Privacy", "en", nullptr},
      {" privacy", "en", nullptr},
      {"privacy ", "en", nullptr},
      {"terms", "en", nullptr},
      {"", std::nullopt, nullptr},
      {"../privacy", "en", nullptr},
  };
  for (const Case& c : cases) {
    platform_.opened.clear();
    const auto result = open_legal_document(env_, c.document, c.locale);
    if (c.opened == nullptr) {
      ASSERT_FALSE(result.ok()) << c.document;
      EXPECT_EQ(result.error(), "INVALID_LEGAL_DOCUMENT");
      EXPECT_TRUE(platform_.opened.empty()) << c.document;
    } else {
      EXPECT_TRUE(result.ok()) << c.document;
      EXPECT_EQ(platform_.opened, std::vector<std::string>{c.opened});
    }
  }
}

TEST_F(LegalDocumentsTest, AnOpenerFailureAnswersItsOwnCode) {
  platform_.succeed = false;
  const auto result = open_legal_document(env_, "agreement", "ja");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "LEGAL_DOCUMENT_OPEN_FAILED");
  // One entry means the failed open was tried once and not repeated.
  EXPECT_EQ(platform_.opened, std::vector<std::string>{"https://www.tevrando.com/ja/legal/tevrando/agreement"});
}

TEST_F(LegalDocumentsTest, TheCommandTableReadsDocumentThenOptionalLocale) {
  struct Case {
    const char* args;
    std::optional<Json> reply;  // nullopt: failed
    const char* error_start;
    std::vector<std::string> opened;
  };
  // The row with both an unknown document and a numeric locale reports the locale, so argument
  // types are checked before the document name. A null locale acts like a missing one, and the
  // unknown key "extra" is ignored.
  const Case cases[] = {
      {R"({"document":"privacy","locale":null})",
       Json(nullptr),
       "",
       {"https://www.tevrando.com/hans/legal/tevrando/privacy"}},
      {R"({"document":"privacy","locale":"th","extra":1})",
       Json(nullptr),
       "",
       {"https://www.tevrando.com/th/legal/tevrando/privacy"}},
      {R"({"locale":"en"})", std::nullopt, "invalid args `document` for command `open_legal_document`: ", {}},
      {R"({"document":"privacy","locale":7})",
       std::nullopt,
       "invalid args `locale` for command `open_legal_document`: ",
       {}},
      {R"({"document":"terms","locale":7})",
       std::nullopt,
       "invalid args `locale` for command `open_legal_document`: ",
       {}},
      {R"({"document":"terms","locale":"en"})", std::nullopt, "INVALID_LEGAL_DOCUMENT", {}},
  };
  for (const Case& c : cases) {
    platform_.opened.clear();
    const Reply reply = dispatch(c.args);
    EXPECT_EQ(reply.ok, c.reply.has_value()) << c.args;
    // Json(nullptr) is a present value that holds null, so success rows enter this branch; nullopt
    // marks failure.
    if (c.reply) {
      EXPECT_EQ(reply.value, *c.reply) << c.args;
    } else {
      // Comparing just the start leaves the wording after the colon free to change.
      EXPECT_EQ(reply.error().substr(0, std::string_view(c.error_start).size()), c.error_start) << c.args;
    }
    EXPECT_EQ(platform_.opened, c.opened) << c.args;
  }
}

}  // namespace
}  // namespace zuvo::shell
