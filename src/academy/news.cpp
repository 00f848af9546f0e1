/*
 * Fetches news lists and single articles from the service and projects the JSON into the records
 * the page receives. Both calls check their arguments first, then go through fetch_public_content
 * and shape its data in a continuation. They share public_news_article, so a list entry and an
 * opened article meet the same demands on id and title. Failures travel as codes: bad arguments
 * have their own, and data of the wrong shape gets the family's invalid code.
 */
#include "academy/news.h"

#include "academy/docs_url.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

namespace zuvo::academy {

using service::json_text;

namespace {

constexpr std::size_t kMaxArticleChars = 200'000;
constexpr std::size_t kMaxArticleCategories = 30;
constexpr std::string_view kInvalid = kNewsFamily.invalid_code;

// Both share the family's network and invalid codes; the label, size cap and failure code are each
// endpoint's own.
const ContentEndpoint kArticles{"资讯列表", kListBodyCap, "NEWS_ARTICLES_FAILED", kNewsFamily};
const ContentEndpoint kArticle{"资讯正文", kTextBodyCap, "NEWS_ARTICLE_FAILED", kNewsFamily};

// 1 as a number or its decimal text, else a JSON boolean as it is.
bool pinned(const Json& item) {
  // A readable number decides alone: 2 means not pinned, and the boolean is tried only when no
  // integer can be read.
  if (auto flag = service::json_i64(item, {"isPinned"})) return *flag == 1;
  return json_boolean(item, "isPinned");
}

}  // namespace

std::optional<std::string> NewsArticlesInput::read_arg(const Json& value, NewsArticlesInput& out) {
  // Read into a local first, so `out` stays untouched when an argument is refused. An empty return
  // means success.
  NewsArticlesInput read;
  auto error = shell::RecordArgs(value, "NewsArticlesInput")
                   .optional("categorySlug", read.category_slug)
                   .optional("keyword", read.keyword)
                   .optional("lastId", read.last_id)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopNewsArticle& article) {
  // All eight keys are written for every article, whether or not its optional fields hold a value.
  j = Json::object();
  j["id"] = article.id;
  j["title"] = article.title;
  j["summary"] = nullable(article.summary);
  j["coverImage"] = nullable(article.cover_image);
  j["authorName"] = nullable(article.author_name);
  j["publishedAt"] = nullable(article.published_at);
  j["language"] = nullable(article.language);
  j["isPinned"] = article.is_pinned;
}

void to_json(Json& j, const DesktopNewsArticleDetail& detail) {
  j = Json::object();
  j["article"] = detail.article;
  j["content"] = detail.content;
  j["categories"] = detail.categories;
}

// Only id and title are required, and without either there is no article. Any other field that
// cannot be read is left empty and does not cost the entry.
std::optional<DesktopNewsArticle> public_news_article(const Json& item) {
  auto id = bounded_i64(item, "id", 1, kMaxContentId);
  if (!id) return std::nullopt;
  auto title = json_text(item, {"title"}, 250);
  if (!title) return std::nullopt;
  DesktopNewsArticle article;
  article.id = *id;
  article.title = std::move(*title);
  article.summary = json_text(item, {"summary"}, 2000);
  article.cover_image = public_docs_image_url(item, "coverImage");
  article.author_name = json_text(item, {"authorName"}, 100);
  article.published_at = json_text(item, {"publishedAt"}, 64);
  article.language = json_text(item, {"language"}, 16);
  article.is_pinned = pinned(item);
  return article;
}

Deferred<DesktopNewsArticlePage> list_news_articles(const shell::CommandEnv& env, NewsArticlesInput input,
                                                    std::optional<std::string> locale) {
  if (!valid_content_cursor(input.last_id)) return fail("INVALID_NEWS_CURSOR");
  // An absent category becomes the empty slug, which valid_category_slug accepts and the query
  // below leaves out.
  const std::string slug = input.category_slug.value_or("");
  if (!valid_category_slug(slug)) return fail("INVALID_NEWS_CATEGORY");
  auto keyword = normalized_content_keyword(input.keyword, "INVALID_NEWS_SEARCH");
  // This tests for a refused keyword, not an empty one; an empty keyword is valid and simply not
  // sent.
  if (!keyword) return std::move(keyword).take_error();

  PublicContentRequest request{"/v1/news/articles", {}, std::move(locale), kArticles};
  if (!slug.empty()) request.query.emplace_back("categorySlug", slug);
  if (!keyword->empty()) request.query.emplace_back("keyword", *keyword);
  // The cursor is the lastId of the previous page's pagination; without it the request carries no
  // position.
  if (input.last_id) request.query.emplace_back("lastId", std::to_string(*input.last_id));

  return fetch_public_content(env.app, std::move(request))
      .then([](Result<Json> data) -> Result<DesktopNewsArticlePage> {
        if (!data) return std::move(data).take_error();
        // An empty array is a valid page with no articles, while a missing or non-array value is
        // an invalid reply.
        const Json* articles = array_under(*data, "articles");
        if (articles == nullptr) return fail(std::string(kInvalid));
        const CursorPagination pagination = read_cursor_pagination(*data);
        return DesktopNewsArticlePage{
            first_projected<DesktopNewsArticle>(*articles, kPageItems, public_news_article), pagination.has_more,
            pagination.last_id, pagination.total};
      });
}

Deferred<DesktopNewsArticleDetail> get_news_article(const shell::CommandEnv& env, std::int64_t article_id,
                                                    std::optional<std::string> locale) {
  // News ids share the academy's id code.
  if (!valid_content_id(article_id)) return fail("INVALID_ACADEMY_ID");
  return fetch_public_content(env.app,
                              {"/v1/news/articles/" + std::to_string(article_id), {}, std::move(locale), kArticle})
      .then([article_id](Result<Json> data) -> Result<DesktopNewsArticleDetail> {
        if (!data) return std::move(data).take_error();
        // Checked first because at() throws when the key is missing.
        if (!data->is_object() || !data->contains("article")) return fail(std::string(kInvalid));
        const Json& item = data->at("article");
        auto article = public_news_article(item);
        // The reply must be about the article asked for: a request for 7 answered with article 8
        // is treated as invalid.
        if (!article || article->id != article_id) return fail(std::string(kInvalid));
        auto content = json_text(item, {"content"}, kMaxArticleChars);
        // An article without readable text gets its own code, so the page can tell it from a
        // malformed reply.
        if (!content) return fail("NEWS_CONTENT_UNAVAILABLE");
        std::vector<DesktopNewsCategory> categories;
        // The categories stand beside the article, not inside it.
        const Json* listed = service::json_field(*data, {"categories"});
        // Categories are optional: if they are missing or not an array, the article is still
        // returned with an empty list.
        if (listed != nullptr && listed->is_array()) {
          categories = first_projected<DesktopNewsCategory>(*listed, kMaxArticleCategories, public_news_category);
        }
        return DesktopNewsArticleDetail{std::move(*article), std::move(*content), std::move(categories)};
      });
}

}  // namespace zuvo::academy
