// The public reading frame of the academy and news commands against the
// loopback fake service: the request (language, headers, no session), the
// reading of the reply with its fixed codes, the cursor-page rule, and the
// three category lists with their projections and caps.
#include "academy/categories.h"
#include "academy/public_content.h"
#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "shell/local_state.h"

#include "academy/academy_test_support.h"

namespace zuvo::academy {
namespace {

using namespace std::chrono_literals;
using academy_test::AcademyTest;
using academy_test::array_of;
using academy_test::seen_by_page;
using test::FakeReply;

// Serves both as the route to answer and as the exact target expected, which proves that no query
// was added.
constexpr const char* kCategories = "/v1/academy/categories";

// The key takes a letter, not a number, from the index, so it repeats after 26 items: 1 and 27
// both give "key_b".
Json book_category(int i) {
  return Json{{"key", "key_" + std::string(1, static_cast<char>('a' + i % 26))}, {"name", "分类" + std::to_string(i)}};
}

Json news_category(int i) {
  return Json{{"id", i}, {"slug", "slug-" + std::to_string(i)}, {"name", "News " + std::to_string(i)}};
}

// The id is sent as text on purpose; the projection must turn it into a number.
Json course_category(int i) {
  return Json{{"id", std::to_string(i)}, {"key", "course_key"}, {"name", "Course " + std::to_string(i)}};
}

class PublicContentTest : public AcademyTest {};

// The language goes out in a header. A missing, unknown or empty locale is sent as zh-Hans, and so
// is "zh_TW", which is not mapped to zh-Hant.
TEST_F(PublicContentTest, SendsAPlainGetInTheUsersLanguageWithoutASession) {
  serve(kCategories, Json::array());
  struct Case {
    std::optional<std::string> locale;
    const char* sent;
  };
  const Case cases[] = {
      {"en", "en"},
      {"zh-Hant", "zh-Hant"},
      {std::nullopt, "zh-Hans"},
      {"zh_TW", "zh-Hans"},
      {"abcdefghijklmnopq", "zh-Hans"},
      {"", "zh-Hans"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seen_by_page(list_academy_categories(env_, c.locale)), "[]");
  }
  auto seen = fake_.requests("GET", kCategories);
  // The requests are matched to the cases by position, so their number must agree before the loop
  // indexes them.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(cases[i].sent);
    EXPECT_EQ(seen[i].target, kCategories) << "no query";
    EXPECT_EQ(seen[i].header("x-custom-lang"), cases[i].sent);
    EXPECT_EQ(seen[i].header("x-platform"), "macos");
    // The header has to be absent, not merely empty.
    EXPECT_EQ(seen[i].header("authorization"), std::nullopt);
  }
}

// The HTTP status is judged before the envelope. An error status passes on the service's message
// untouched, spaces included, or else gives a sentence with the status number. Under a success
// status a non-zero error gives the fixed code even beside valid data, a missing error field makes
// the reply unreadable, and missing or null data is an invalid response.
TEST_F(PublicContentTest, AnswersFixedCodesAndTheFrameSentences) {
  const Json valid = Json::array({book_category(1)});
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  const Case cases[] = {
      {"non-zero error with a message and a valid array",
       FakeReply::json(200, Json{{"error", 5}, {"message", "服务维护中"}, {"data", valid}}.dump()),
       "ACADEMY_CATEGORIES_FAILED"},
      {"error status with a message", FakeReply::json(503, R"({"error":1,"message":" 稍后再试 "})"), " 稍后再试 "},
      {"error status without a message", FakeReply::json(503, R"({"error":1})"), "学院分类暂不可用（503）"},
      {"error status without an envelope", FakeReply::text(503, "<html>busy</html>", "text/html"),
       "学院分类暂不可用（503）"},
      {"401 is an ordinary status", FakeReply::json(401, R"({"error":401})"), "学院分类暂不可用（401）"},
      {"success without error", FakeReply::json(200, R"({"data":[]})"), "学院分类返回了无法识别的结果"},
      {"success that is not JSON", FakeReply::text(200, "[", "application/json"), "学院分类返回了无法识别的结果"},
      {"error 0 without data", FakeReply::json(200, R"({"error":0})"), "ACADEMY_INVALID_RESPONSE"},
      {"error 0 with null data", FakeReply::json(200, R"({"error":0,"data":null})"), "ACADEMY_INVALID_RESPONSE"},
      {"body over 2 MiB", FakeReply::endless(false), "学院分类返回内容异常"},
      {"body cut short", FakeReply::truncated(R"({"error":0,"data":[]})"), "无法读取学院分类结果"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the reply of the previous case on the same route.
    fake_.on("GET", kCategories, c.reply);
    EXPECT_EQ(seen_by_page(list_academy_categories(env_, "en")), c.answer);
  }
}

TEST_F(PublicContentTest, ATransportFailureAfterTheRetryAnswersTheFamilysNetworkCode) {
  fake_.on("GET", "/v1/news/categories", FakeReply::dropped());
  EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")), "NEWS_NETWORK_ERROR");
  // Both attempts were dropped, so the network code is given after the second one and not after
  // the first.
  EXPECT_EQ(fake_.requests().size(), 2u) << "a GET is tried once more";
  fake_.on("GET", "/v1/news/categories", FakeReply::json(500, R"({"error":1,"message":"busy"})"));
  EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")), "busy");
  // Two more requests than before: a 500 is tried once more as well, and the message of the failed
  // reply is then the answer.
  EXPECT_EQ(fake_.requests().size(), 4u);
}

// A session is really present here, so a missing authorization header is a property of these
// commands and not of a signed-out state.
TEST_F(PublicContentTest, SignedInCallsCarryNoTokenAndA401LeavesTheSessionAlone) {
  // The test shares the store with the account state, which lets it read the contents again after
  // the calls.
  auto store = std::make_shared<account::MemorySessionStore>();
  const std::string saved = account::stored_session_json(
      account::StoredSession{std::nullopt, "signed-in.session-token-0123456789", 1});
  store->set_contents(saved);
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{store, {}, {}});
  states.manage<shell::DesktopLocalState>();
  // The calls need an environment built on these states, because the saved session lives in them.
  const shell::CommandEnv env{app_, states, platform_};
  // Goes through the command names with JSON arguments, as opposed to the direct function calls in
  // the other tests.
  test::PageCalls page(env);
  auto call = [&](const std::string& name, Json args) { return page.answer(name, std::move(args)); };

  serve("/v1/academy/books/5", Json{{"id", 5}, {"title", "滴天髓"}});
  fake_.on("GET", "/v1/news/articles/6", FakeReply::json(401, R"({"error":401})"));
  const shell::Reply book = call("get_academy_book", Json{{"bookId", 5}, {"locale", "en"}});
  // Prints the error on failure and stops before the title is read from a value that may not be a
  // book.
  ASSERT_TRUE(book.ok) << book.value;
  EXPECT_EQ(book.value["title"], "滴天髓");
  // No locale is passed, so the argument may be left out. The 401 comes back as an ordinary status
  // sentence.
  const shell::Reply article = call("get_news_article", Json{{"articleId", 6}});
  EXPECT_EQ(article.value, "资讯正文暂不可用（401）");
  for (const auto& request : fake_.requests()) EXPECT_EQ(request.header("authorization"), std::nullopt);
  // Compares the stored text as a whole, so a rewritten session would fail as well as a cleared
  // one.
  EXPECT_EQ(store->contents(), saved) << "the session is neither cleared nor touched";
}

// Each value is read independently, so a bad one is dropped without spoiling its neighbours. With
// "hasMore":"true", "lastId":"37" and "total":-1 just the 37 survives. hasMore must be the JSON
// value true, while numbers may also come as text, with spaces around them in " 7 ".
TEST(CursorPagination, TakesEachValueOnItsOwn) {
  struct Case {
    const char* data;
    bool has_more;
    // Valid from 1 to 10,000,000, the same bounds as an article id. 0, 10,000,001 and 12.5 all
    // give nothing, with no rounding.
    std::optional<std::int64_t> last_id;
    // Holds up to 4,294,967,295. One more does not fit in 32 bits and is dropped instead of
    // wrapping to 0.
    std::optional<std::uint32_t> total;
  };
  const Case cases[] = {
      {R"({})", false, std::nullopt, std::nullopt},
      {R"({"pagination":null})", false, std::nullopt, std::nullopt},
      {R"({"pagination":"x"})", false, std::nullopt, std::nullopt},
      {R"({"pagination":{"hasMore":true,"lastId":12,"total":40}})", true, 12, 40},
      {R"({"pagination":{"hasMore":"true","lastId":"37","total":-1}})", false, 37, std::nullopt},
      {R"({"pagination":{"hasMore":1,"lastId":0,"total":4294967295}})", false, std::nullopt, 4294967295u},
      {R"({"pagination":{"hasMore":true,"lastId":10000001,"total":4294967296}})", true, std::nullopt, std::nullopt},
      {R"({"pagination":{"hasMore":false,"lastId":12.5,"total":" 7 "}})", false, std::nullopt, 7},
      {R"({"pagination":{"has_more":true,"last_id":3}})", false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const CursorPagination page = read_cursor_pagination(Json::parse(c.data));
    EXPECT_EQ(page.has_more, c.has_more);
    EXPECT_EQ(page.last_id, c.last_id);
    EXPECT_EQ(page.total, c.total);
  }
}

class CategoryListsTest : public AcademyTest {};

// The lists differ in the shapes they take: book categories refuse the wrapped form, course
// categories are read from it, and news categories accept both.
TEST_F(CategoryListsTest, FindTheArrayBareOrUnderCategories) {
  const Json array = Json::array({news_category(1)});
  const Json wrapped{{"categories", array}};
  serve(kCategories, wrapped);
  serve("/v1/academy/courses/categories", Json{{"categories", Json::array({course_category(2)})}});
  serve("/v1/news/categories", array);
  EXPECT_EQ(seen_by_page(list_academy_categories(env_, "en")), "ACADEMY_INVALID_RESPONSE") << "bare arrays only";
  EXPECT_EQ(seen_by_page(list_academy_course_categories(env_, "en")),
            R"([{"id":2,"key":"course_key","name":"Course 2"}])");
  EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")), R"([{"id":1,"slug":"slug-1","name":"News 1"}])");

  serve("/v1/news/categories", wrapped);
  EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")), R"([{"id":1,"slug":"slug-1","name":"News 1"}])");
  // An unknown wrapper key, a "categories" value that is no array, and plain values are refused,
  // not read as an empty list.
  for (const Json& shape : {Json{{"items", array}}, Json{{"categories", "x"}}, Json("x"), Json(7)}) {
    serve("/v1/news/categories", shape);
    EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")), "NEWS_INVALID_RESPONSE") << shape;
  }
  // An empty array is a valid answer, unlike missing data, which is an error.
  serve(kCategories, Json::array());
  EXPECT_EQ(seen_by_page(list_academy_categories(env_, "en")), "[]");
}

TEST_F(CategoryListsTest, KeepTheFirstValidItemsUpToTheCap) {
  // Invalid items first: they do not count towards the cap.
  Json news = Json::array({Json{{"id", 1}, {"slug", "bad_slug"}, {"name", "x"}}, Json("x"), nullptr});
  for (const Json& item : array_of(61, news_category)) news.push_back(item);
  serve("/v1/news/categories", news);
  auto reply = Json::parse(seen_by_page(list_news_categories(env_, "en")));
  // Three bad items precede 61 good ones. Had they used up places, the last id would be 57 and not
  // 60.
  ASSERT_EQ(reply.size(), 60u);
  EXPECT_EQ(reply.front()["id"], 1);
  EXPECT_EQ(reply.back()["id"], 60);

  // Id 0 is below the allowed range, so this item is skipped and the 50 places go to ids 1 to 50.
  Json courses = Json::array({Json{{"id", 0}, {"key", "course_key"}, {"name", "x"}}});
  for (const Json& item : array_of(51, course_category)) courses.push_back(item);
  serve("/v1/academy/courses/categories", courses);
  reply = Json::parse(seen_by_page(list_academy_course_categories(env_, "en")));
  ASSERT_EQ(reply.size(), 50u);
  EXPECT_EQ(reply.back()["id"], 50);

  // The 51 items share 26 keys, yet 50 come back: repeated keys are not merged.
  serve(kCategories, array_of(51, book_category));
  reply = Json::parse(seen_by_page(list_academy_categories(env_, "en")));
  EXPECT_EQ(reply.size(), 50u);
}

// A bad required field drops the item, while a bad optional one becomes null.
TEST_F(CategoryListsTest, ProjectEachItemByItsRules) {
  const std::string name101(101, 'n');
  // A key is lower-case with underscores and at most 48 characters long. The 48-letter row is kept
  // although its description of 501 characters is lost, but a name of 101 characters removes its
  // item. Two of the eight rows remain.
  const Json books = Json::array({
      Json{{"key", "bazi_basics"}, {"name", " 八字 "}, {"description", "入门"}},
      Json{{"key", "Bazi"}, {"name", "upper case"}},
      Json{{"key", "bazi-basics"}, {"name", "hyphen"}},
      Json{{"key", std::string(49, 'k')}, {"name", "49 letters"}},
      Json{{"key", std::string(48, 'k')}, {"name", "48 letters"}, {"description", std::string(501, 'd')}},
      Json{{"key", "long_name"}, {"name", name101}},
      Json{{"key", "no_name"}},
      Json{{"key", 7}, {"name", "number key"}},
  });
  serve(kCategories, books);
  // The name arrives trimmed, and the description is written as null when it is dropped, so both
  // items carry the same three fields.
  EXPECT_EQ(seen_by_page(list_academy_categories(env_, "en")),
            Json::array({Json{{"key", "bazi_basics"}, {"name", "八字"}, {"description", "入门"}},
                         Json{{"key", std::string(48, 'k')}, {"name", "48 letters"}, {"description", nullptr}}})
                .dump());

  // A news slug allows digits and hyphens but no underscore, the reverse of a book key's
  // separators. The text "12" becomes the number 12, whereas 12.5 is refused both as a number and
  // as text. The last two rows share the largest id, so the slug alone decides between them.
  const Json news = Json::array({
      Json{{"id", "12"}, {"slug", "five-elements-2"}, {"name", "五行"}},
      Json{{"id", 12.5}, {"slug", "a"}, {"name", "fraction"}},
      Json{{"id", "12.5"}, {"slug", "a"}, {"name", "fraction text"}},
      Json{{"id", 0}, {"slug", "a"}, {"name", "zero"}},
      Json{{"id", 10000001}, {"slug", "a"}, {"name", "too large"}},
      Json{{"id", 10000000}, {"slug", "a_b"}, {"name", "underscore"}},
      Json{{"id", 10000000}, {"slug", "top"}, {"name", "largest"}},
  });
  serve("/v1/news/categories", news);
  EXPECT_EQ(seen_by_page(list_news_categories(env_, "en")),
            R"([{"id":12,"slug":"five-elements-2","name":"五行"},{"id":10000000,"slug":"top","name":"largest"}])");
}

}  // namespace
}  // namespace zuvo::academy
