// The service's news: a keyset page of article summaries and one article
// with its text and categories.
#pragma once

#include "academy/categories.h"
#include "academy/public_content.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::academy {

// The page's filter of the article list (an object, or an array of the
// three values in this order).
struct NewsArticlesInput {
  std::optional<std::string> category_slug;
  std::optional<std::string> keyword;
  std::optional<std::int64_t> last_id;

  static std::optional<std::string> read_arg(const Json& value, NewsArticlesInput& out);
};

struct DesktopNewsArticle {
  std::int64_t id = 0;
  std::string title;
  std::optional<std::string> summary;
  std::optional<std::string> cover_image;
  std::optional<std::string> author_name;
  std::optional<std::string> published_at;  // as sent, not parsed
  std::optional<std::string> language;
  bool is_pinned = false;
};

using DesktopNewsArticlePage = DesktopCursorPage<DesktopNewsArticle>;

struct DesktopNewsArticleDetail {
  DesktopNewsArticle article;
  std::string content;
  std::vector<DesktopNewsCategory> categories;
};

void to_json(Json& j, const DesktopNewsArticle& article);
void to_json(Json& j, const DesktopNewsArticleDetail& detail);

std::optional<DesktopNewsArticle> public_news_article(const Json& item);

Deferred<DesktopNewsArticlePage> list_news_articles(const shell::CommandEnv& env, NewsArticlesInput input,
                                                    std::optional<std::string> locale);
Deferred<DesktopNewsArticleDetail> get_news_article(const shell::CommandEnv& env, std::int64_t article_id,
                                                    std::optional<std::string> locale);

}  // namespace zuvo::academy
