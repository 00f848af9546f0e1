// The category lists of the academy and news: book categories, course
// categories and news categories, each projected item by item.
#pragma once

#include "academy/public_content.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::academy {

struct DesktopAcademyCategory {
  std::string key;
  std::string name;
  std::optional<std::string> description;
};

struct DesktopAcademyCourseCategory {
  std::int64_t id = 0;
  std::string key;
  std::string name;
};

struct DesktopNewsCategory {
  std::int64_t id = 0;
  std::string slug;
  std::string name;
};

void to_json(Json& j, const DesktopAcademyCategory& category);
void to_json(Json& j, const DesktopAcademyCourseCategory& category);
void to_json(Json& j, const DesktopNewsCategory& category);

// One server item as the page's record; nothing drops the item.
std::optional<DesktopAcademyCategory> public_academy_category(const Json& item);
std::optional<DesktopAcademyCourseCategory> public_academy_course_category(const Json& item);
std::optional<DesktopNewsCategory> public_news_category(const Json& item);

// The commands. Book categories come as a bare array; the other two as a
// bare array or under `categories`.
Deferred<std::vector<DesktopAcademyCategory>> list_academy_categories(const shell::CommandEnv& env,
                                                                      std::optional<std::string> locale);
Deferred<std::vector<DesktopAcademyCourseCategory>> list_academy_course_categories(
    const shell::CommandEnv& env, std::optional<std::string> locale);
Deferred<std::vector<DesktopNewsCategory>> list_news_categories(const shell::CommandEnv& env,
                                                                std::optional<std::string> locale);

}  // namespace zuvo::academy
