// The news commands against the loopback fake service: the list's query and
// checks, the article projection, and the article detail with its text and
// categories.
#include "academy/news.h"

#include "academy/academy_test_support.h"

namespace zuvo::academy {
namespace {

using academy_test::AcademyTest;
using academy_test::array_of;
using academy_test::seen_by_page;

// The same base goes into the served cover address and the expected one, so the comparison holds
// wherever the fake service listens.
const std::string kDocs = academy_test::docs_address("");

// Holds just what an article needs to be kept. The optional fields are left out, so they show up
// as null, and isPinned as false.
Json article(int id) {
  return Json{{"id", id}, {"title", "Article " + std::to_string(id)}};
}

Json category(int i) {
  const std::string n = std::to_string(i);
  return Json{{"id", i}, {"slug", "cat-" + n}, {"name", "Category " + n}};
}

class NewsTest : public AcademyTest {};

// The path is served once and answers both calls, though their queries differ.
TEST_F(NewsTest, TheListSendsItsQueryInOrderAfterItsChecks) {
  serve("/v1/news/articles", Json{{"articles", Json::array()}});
  const char* empty = R"({"items":[],"hasMore":false,"lastId":null,"total":null})";
  // The keyword is trimmed before it is encoded: two characters of three UTF-8 bytes each become
  // six escapes, with none for the spaces.
  EXPECT_EQ(seen_by_page(list_news_articles(env_, {"five-elements-2", " 流年 ", 2}, "th")), empty);
  // An empty slug and a blank keyword count as not given, so their parameters are left out instead
  // of being sent empty.
  EXPECT_EQ(seen_by_page(list_news_articles(env_, {"", "  ", std::nullopt}, "th")), empty);
  auto seen = fake_.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/v1/news/articles?categorySlug=five-elements-2&keyword=%E6%B5%81%E5%B9%B4&lastId=2");
  EXPECT_EQ(seen[1].target, "/v1/news/articles");

  auto articles = [&](NewsArticlesInput input) { return seen_by_page(list_news_articles(env_, input, "en")); };
  // All three inputs are wrong here, and the cursor is judged first. With a valid cursor the next
  // line reports the category, and with a valid slug of 64 letters the search is reported.
  EXPECT_EQ(articles({"Bad", std::string(101, 'k'), 0}), "INVALID_NEWS_CURSOR");
  EXPECT_EQ(articles({"Bad", std::string(101, 'k'), 1}), "INVALID_NEWS_CATEGORY");
  // Unlike the keyword, the slug is not trimmed, so a leading space refuses it.
  for (const char* slug : {" news", "a_b", "A", "新闻"}) {
    EXPECT_EQ(articles({slug, "", 1}), "INVALID_NEWS_CATEGORY") << slug;
  }
  EXPECT_EQ(articles({std::string(65, 'a'), "", 1}), "INVALID_NEWS_CATEGORY");
  EXPECT_EQ(articles({std::string(64, 'a'), std::string(101, 'k'), 1}), "INVALID_NEWS_SEARCH");
  EXPECT_EQ(articles({std::nullopt, "a\nb", 1}), "INVALID_NEWS_SEARCH");
  EXPECT_EQ(seen_by_page(get_news_article(env_, 10'000'001, "en")), "INVALID_ACADEMY_ID");
  EXPECT_EQ(seen_by_page(get_news_article(env_, 0, "en")), "INVALID_ACADEMY_ID");
  // The fake service still holds the two requests from the start of the test, so an unchanged
  // count means the checks ran before anything was sent.
  EXPECT_EQ(fake_.requests().size(), 2u) << "no request after a refusal";
}

TEST_F(NewsTest, ProjectsArticlesAndKeepsTheFirstFifty) {
  const std::string at64(64, 't');
  // A bad optional field becomes null and the article stays: publishedAt keeps 64 characters and
  // loses 65. The last item has no title and is dropped whole, leaving six of seven.
  Json items = Json::array({
      Json{{"id", 1},
           {"title", "立春"},
           {"summary", "节气"},
           {"coverImage", kDocs + "/app/news/1.gif"},
           {"authorName", "编辑部"},
           {"publishedAt", "not a date, kept"},
           {"language", "zh-Hans"},
           {"isPinned", 1}},
      Json{{"id", 2}, {"title", "pinned text"}, {"isPinned", "1"}, {"publishedAt", at64}},
      Json{{"id", 3}, {"title", "pinned true"}, {"isPinned", true}, {"publishedAt", at64 + "t"}},
      Json{{"id", 4}, {"title", "pinned 2"}, {"isPinned", 2}, {"language", std::string(17, 'l')}},
      Json{{"id", 5}, {"title", "pinned false"}, {"isPinned", false}, {"summary", std::string(2001, 's')}},
      Json{{"id", 6}, {"title", "pinned \"true\""}, {"isPinned", "true"}},
      Json{{"id", 7}},
  });
  serve("/v1/news/articles", Json{{"articles", items}, {"pagination", {{"lastId", 6}, {"hasMore", true}}}});
  const Json page = Json::parse(seen_by_page(list_news_articles(env_, {}, "en")));
  ASSERT_EQ(page["items"].size(), 6u);
  EXPECT_EQ(page["items"][0].dump(), R"({"id":1,"title":"立春","summary":"节气","coverImage":")" + kDocs +
                                         R"(/app/news/1.gif","authorName":"编辑部","publishedAt":"not a date, kept",)"
                                         R"("language":"zh-Hans","isPinned":true})");
  // The number 1, the text "1" and true mean pinned; 2, false and the text "true" do not.
  const bool pinned[] = {true, true, true, false, false, false};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(page["items"][i]["isPinned"], pinned[i]) << i;
  EXPECT_EQ(page["items"][1]["publishedAt"], at64);
  EXPECT_EQ(page["items"][2]["publishedAt"], nullptr);
  EXPECT_EQ(page["items"][3]["language"], nullptr);
  EXPECT_EQ(page["items"][4]["summary"], nullptr);
  EXPECT_EQ(page["lastId"], 6);
  EXPECT_EQ(page["hasMore"], true);

  serve("/v1/news/articles", Json{{"articles", array_of(60, article)}});
  EXPECT_EQ(Json::parse(seen_by_page(list_news_articles(env_, {}, "en")))["items"].size(), 50u);
  // The list of articles must sit under "articles"; a bare array is refused.
  serve("/v1/news/articles", array_of(2, article));
  EXPECT_EQ(seen_by_page(list_news_articles(env_, {}, "en")), "NEWS_INVALID_RESPONSE");
}

TEST_F(NewsTest, AnArticleComesWithItsTextAndTheCategoriesBesideIt) {
  const std::string path = "/v1/news/articles/5";
  // Each call replaces the reply for the same path, then asks for article 5 again.
  auto detail = [&](const Json& data) {
    serve(path, data);
    return seen_by_page(get_news_article(env_, 5, "en"));
  };
  Json body = article(5);
  body["content"] = " # 标题\n正文 ";
  // The underscore makes the first slug invalid. It is dropped before the cap of 30 is applied to
  // the 31 good ones, so the reply starts with cat-1.
  Json categories = Json::array({Json{{"id", 1}, {"slug", "bad_slug"}, {"name", "x"}}});
  for (const Json& item : array_of(31, category)) categories.push_back(item);
  const Json reply = Json::parse(detail(Json{{"article", body}, {"categories", categories}}));
  EXPECT_EQ(reply["article"].dump(), R"({"id":5,"title":"Article 5","summary":null,"coverImage":null,)"
                                     R"("authorName":null,"publishedAt":null,"language":null,"isPinned":false})");
  EXPECT_EQ(reply["content"], "# 标题\n正文");
  ASSERT_EQ(reply["categories"].size(), 30u);
  EXPECT_EQ(reply["categories"][0].dump(), R"({"id":1,"slug":"cat-1","name":"Category 1"})");
  EXPECT_EQ(fake_.requests().back().target, path);

  // Categories are read beside the article, not inside it. Missing or misshapen ones give an empty
  // list and do not fail the article.
  Json nested = body;
  nested["categories"] = categories;
  EXPECT_EQ(Json::parse(detail(Json{{"article", nested}}))["categories"], Json::array());
  EXPECT_EQ(Json::parse(detail(Json{{"article", body}, {"categories", "cat-1"}}))["categories"], Json::array());

  Json blank = article(5);
  // The ideographic space U+3000 is trimmed like an ordinary one, which leaves no text.
  blank["content"] = " \u3000";
  EXPECT_EQ(detail(Json{{"article", blank}}), "NEWS_CONTENT_UNAVAILABLE");
  EXPECT_EQ(detail(Json{{"article", article(5)}, {"content", "beside, not inside"}}), "NEWS_CONTENT_UNAVAILABLE");
  Json longest = article(5);
  // Text that is too long fails the whole reply; it is neither cut nor turned into null as a long
  // summary is.
  longest["content"] = std::string(200'001, 'x');
  EXPECT_EQ(detail(Json{{"article", longest}}), "NEWS_CONTENT_UNAVAILABLE");
  // The article must carry the id that was asked for, here 5, or the reply is refused.
  Json other = article(6);
  other["content"] = "x";
  EXPECT_EQ(detail(Json{{"article", other}}), "NEWS_INVALID_RESPONSE");
  EXPECT_EQ(detail(Json{{"articles", Json::array({body})}}), "NEWS_INVALID_RESPONSE");
  EXPECT_EQ(detail(body), "NEWS_INVALID_RESPONSE");
  EXPECT_EQ(detail(Json{{"article", Json{{"id", 5}, {"content", "x"}}}}), "NEWS_INVALID_RESPONSE");

  // With status 200 and a non-zero error the service's message is not passed on; the fixed code
  // answers instead.
  fake_.on("GET", path, test::FakeReply::json(200, R"({"error":3,"message":"下线","data":{}})"));
  EXPECT_EQ(seen_by_page(get_news_article(env_, 5, "en")), "NEWS_ARTICLE_FAILED");
  // This body never ends, so the reader has to give up by itself for the call to return.
  fake_.on("GET", path, test::FakeReply::endless(true));
  EXPECT_EQ(seen_by_page(get_news_article(env_, 5, "en")), "资讯正文返回内容异常");
}

}  // namespace
}  // namespace zuvo::academy
