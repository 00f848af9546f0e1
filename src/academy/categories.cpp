/*
 * Fetches three category lists through one shared template and turns the server's items into typed
 * records. Each command supplies a path, an endpoint description, an item limit and a projection
 * function; the template sends the request, finds the array in the reply and keeps the items that
 * the projection accepts. A failed fetch passes on its own error, and a reply of the wrong shape
 * answers the invalid code of the endpoint's family. The code holds no changing state, so the
 * commands may be called in any order.
 */
#include "academy/categories.h"

#include "service/json_readers.h"

namespace zuvo::academy {

using service::json_text;

namespace {

constexpr std::size_t kMaxNameChars = 100;
constexpr std::size_t kMaxDescriptionChars = 500;
// News has its own ceiling, while the two academy lists stop at kPageItems.
constexpr std::size_t kMaxNewsCategories = 60;

const ContentEndpoint kAcademyCategories{"学院分类", kListBodyCap, "ACADEMY_CATEGORIES_FAILED", kAcademyFamily};
const ContentEndpoint kCourseCategories{"学院课程分类", kListBodyCap, "ACADEMY_COURSE_CATEGORIES_FAILED",
                                        kAcademyFamily};
const ContentEndpoint kNewsCategories{"资讯分类", kListBodyCap, "NEWS_CATEGORIES_FAILED", kNewsFamily};

std::optional<std::int64_t> content_id(const Json& item) {
  return bounded_i64(item, "id", 1, kMaxContentId);
}

// `data` itself when it is an array, else its `categories` array.
const Json* category_array(const Json& data) {
  if (data.is_array()) return &data;
  const Json* nested = service::json_field(data, {"categories"});
  return nested != nullptr && nested->is_array() ? nested : nullptr;
}

// T appears only in the result, so it cannot be deduced and each caller names it. `project` takes
// one JSON item and returns an optional T, where empty means that the item is left out.
template <class T, class Project>
Deferred<std::vector<T>> category_list(const shell::AppHandle& app, const char* path, ContentEndpoint endpoint,
                                       std::optional<std::string> locale, bool bare_only, std::size_t limit,
                                       Project project) {
  // The continuation runs once the reply is there, so it captures its values by copy and holds no
  // reference to this call's parameters.
  return fetch_public_content(app, {path, {}, std::move(locale), endpoint})
      .then([endpoint, bare_only, limit, project](Result<Json> data) -> Result<std::vector<T>> {
        if (!data) return std::move(data).take_error();
        // With bare_only, a reply such as {"categories": [...]} is refused although category_array
        // would accept it. The pointer looks into `data`, so it is good only until this lambda
        // returns; the records are built before that.
        const Json* array = bare_only ? (data->is_array() ? &*data : nullptr) : category_array(*data);
        // Only a missing array is an error. An array with no items is a valid reply and gives an
        // empty list.
        if (array == nullptr) return fail(std::string(endpoint.family.invalid_code));
        return first_projected<T>(*array, limit, project);
      });
}

}  // namespace

void to_json(Json& j, const DesktopAcademyCategory& category) {
  j = Json::object();
  j["key"] = category.key;
  j["name"] = category.name;
  // The member is assigned whether or not there is a description, so the page finds the same three
  // keys in each category.
  j["description"] = nullable(category.description);
}

void to_json(Json& j, const DesktopAcademyCourseCategory& category) {
  j = Json::object();
  j["id"] = category.id;
  j["key"] = category.key;
  j["name"] = category.name;
}

void to_json(Json& j, const DesktopNewsCategory& category) {
  j = Json::object();
  j["id"] = category.id;
  j["slug"] = category.slug;
  j["name"] = category.name;
}

std::optional<DesktopAcademyCategory> public_academy_category(const Json& item) {
  auto key = json_text(item, {"key"}, 48);
  // The text is tested before it is dereferenced, and a key that fails the check drops the whole
  // item, since the page would have no usable key for it.
  if (!key || !valid_category_key(*key)) return std::nullopt;
  auto name = json_text(item, {"name"}, kMaxNameChars);
  if (!name) return std::nullopt;
  // A description that is missing or unreadable leaves the field empty and keeps the item; only
  // the key and name are required.
  return DesktopAcademyCategory{std::move(*key), std::move(*name), json_text(item, {"description"}, kMaxDescriptionChars)};
}

std::optional<DesktopAcademyCourseCategory> public_academy_course_category(const Json& item) {
  auto key = json_text(item, {"key"}, 48);
  if (!key || !valid_category_key(*key)) return std::nullopt;
  auto id = content_id(item);
  if (!id) return std::nullopt;
  auto name = json_text(item, {"name"}, kMaxNameChars);
  if (!name) return std::nullopt;
  return DesktopAcademyCourseCategory{*id, std::move(*key), std::move(*name)};
}

std::optional<DesktopNewsCategory> public_news_category(const Json& item) {
  auto slug = json_text(item, {"slug"}, 64);
  // News is keyed by slug, with its own length limit of 64 and its own check, so the academy key
  // check must not be used here.
  if (!slug || !valid_category_slug(*slug)) return std::nullopt;
  auto id = content_id(item);
  if (!id) return std::nullopt;
  auto name = json_text(item, {"name"}, kMaxNameChars);
  if (!name) return std::nullopt;
  return DesktopNewsCategory{*id, std::move(*slug), std::move(*name)};
}

Deferred<std::vector<DesktopAcademyCategory>> list_academy_categories(const shell::CommandEnv& env,
                                                                      std::optional<std::string> locale) {
  // The `true` is bare_only: this list accepts an array at the top level and nothing else. The
  // other two commands pass false.
  return category_list<DesktopAcademyCategory>(env.app, "/v1/academy/categories", kAcademyCategories,
                                               std::move(locale), true, kPageItems, public_academy_category);
}

Deferred<std::vector<DesktopAcademyCourseCategory>> list_academy_course_categories(
    const shell::CommandEnv& env, std::optional<std::string> locale) {
  return category_list<DesktopAcademyCourseCategory>(env.app, "/v1/academy/courses/categories", kCourseCategories,
                                                     std::move(locale), false, kPageItems,
                                                     public_academy_course_category);
}

Deferred<std::vector<DesktopNewsCategory>> list_news_categories(const shell::CommandEnv& env,
                                                                std::optional<std::string> locale) {
  return category_list<DesktopNewsCategory>(env.app, "/v1/news/categories", kNewsCategories, std::move(locale),
                                            false, kMaxNewsCategories, public_news_category);
}

}  // namespace zuvo::academy
