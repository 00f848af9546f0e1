// The academy's video courses: a keyset page of courses, one course, and a
// keyset page of a course's lessons. The videos themselves go through the
// lesson media scheme.
#pragma once

#include "academy/public_content.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::academy {

// The page's filter of the course list (an object, or an array of the three
// values in this order).
struct AcademyCoursesInput {
  std::optional<std::int64_t> category_id;
  std::optional<std::string> keyword;
  std::optional<std::int64_t> last_id;

  static std::optional<std::string> read_arg(const Json& value, AcademyCoursesInput& out);
};

struct DesktopAcademyCourse {
  std::int64_t id = 0;
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> description;
  std::optional<std::int64_t> category_id;
  std::optional<std::string> category_name;
  std::optional<std::string> cover_image;
  std::optional<std::string> instructor;
  std::optional<std::uint32_t> total_duration;
  std::optional<std::uint32_t> total_lessons;
  std::uint8_t required_member_level = 0;
  std::optional<std::uint16_t> free_preview_count;
};

struct DesktopAcademyLesson {
  std::int64_t id = 0;
  std::int64_t course_id = 0;
  std::uint32_t lesson_number = 0;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> thumbnail_url;
  std::optional<std::uint32_t> duration;
  std::uint8_t required_member_level = 0;
  bool is_free_preview = false;
  bool is_free = false;
};

using DesktopAcademyCoursePage = DesktopCursorPage<DesktopAcademyCourse>;
using DesktopAcademyLessonPage = DesktopCursorPage<DesktopAcademyLesson>;

void to_json(Json& j, const DesktopAcademyCourse& course);
void to_json(Json& j, const DesktopAcademyLesson& lesson);

std::optional<DesktopAcademyCourse> public_academy_course(const Json& item);
std::optional<DesktopAcademyLesson> public_academy_lesson(const Json& item);

Deferred<DesktopAcademyCoursePage> list_academy_courses(const shell::CommandEnv& env, AcademyCoursesInput input,
                                                        std::optional<std::string> locale);
Deferred<DesktopAcademyCourse> get_academy_course(const shell::CommandEnv& env, std::int64_t course_id,
                                                  std::optional<std::string> locale);
Deferred<DesktopAcademyLessonPage> list_academy_lessons(const shell::CommandEnv& env, std::int64_t course_id,
                                                        std::optional<std::int64_t> last_id,
                                                        std::optional<std::string> locale);

}  // namespace zuvo::academy
