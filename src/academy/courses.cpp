/*
 * Lists courses, fetches one course and lists a course's lessons, each as a public request whose
 * reply is projected into typed records. The commands check ids and cursors before anything is
 * sent, then build the path and query, and a continuation validates the reply. The projections
 * decide per item: a bad required field rejects the record, while a bad optional field is just
 * left empty. Lists skip rejected items, but the single-course command turns a rejection into an
 * error. Errors of the fetch itself pass through unchanged.
 */
#include "academy/courses.h"

#include "academy/docs_url.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

namespace zuvo::academy {

using service::json_text;

namespace {

constexpr std::string_view kInvalid = kAcademyFamily.invalid_code;

const ContentEndpoint kCourses{"学院课程", kListBodyCap, "ACADEMY_COURSES_FAILED", kAcademyFamily};
const ContentEndpoint kCourse{"学院课程详情", kListBodyCap, "ACADEMY_COURSE_FAILED", kAcademyFamily};
const ContentEndpoint kLessons{"学院课时目录", kListBodyCap, "ACADEMY_LESSONS_FAILED", kAcademyFamily};

// A count or duration from 0 to `max`, in the record's integer type.
template <class T>
std::optional<T> bounded(const Json& item, std::string_view key, std::int64_t max) {
  // The cast does not check its range, so T must be able to hold `max`. The callers keep to this:
  // 3 for 8 bits, 1,000 for 16 bits and up to 500,000 for 32 bits.
  auto value = bounded_i64(item, key, 0, max);
  if (!value) return std::nullopt;
  return static_cast<T>(*value);
}

}  // namespace

std::optional<std::string> AcademyCoursesInput::read_arg(const Json& value, AcademyCoursesInput& out) {
  // The fields are read into a local first, so on an error `out` keeps its former value. The
  // returned text is the error, and an empty result means success. The order of the optional()
  // calls must match the order of values in the array form.
  AcademyCoursesInput read;
  auto error = shell::RecordArgs(value, "AcademyCoursesInput")
                   .optional("categoryId", read.category_id)
                   .optional("keyword", read.keyword)
                   .optional("lastId", read.last_id)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Each key is written even when its value is absent, so the page sees one fixed shape.
void to_json(Json& j, const DesktopAcademyCourse& course) {
  j = Json::object();
  j["id"] = course.id;
  j["title"] = course.title;
  j["subtitle"] = nullable(course.subtitle);
  j["description"] = nullable(course.description);
  j["categoryId"] = nullable(course.category_id);
  j["categoryName"] = nullable(course.category_name);
  j["coverImage"] = nullable(course.cover_image);
  j["instructor"] = nullable(course.instructor);
  j["totalDuration"] = nullable(course.total_duration);
  j["totalLessons"] = nullable(course.total_lessons);
  j["requiredMemberLevel"] = course.required_member_level;
  j["freePreviewCount"] = nullable(course.free_preview_count);
}

void to_json(Json& j, const DesktopAcademyLesson& lesson) {
  j = Json::object();
  j["id"] = lesson.id;
  j["courseId"] = lesson.course_id;
  j["lessonNumber"] = lesson.lesson_number;
  j["title"] = lesson.title;
  j["description"] = nullable(lesson.description);
  j["thumbnailUrl"] = nullable(lesson.thumbnail_url);
  j["duration"] = nullable(lesson.duration);
  j["requiredMemberLevel"] = lesson.required_member_level;
  j["isFreePreview"] = lesson.is_free_preview;
  j["isFree"] = lesson.is_free;
}

// The id, title and member level are required and an item without one of them is rejected. All
// other fields may be absent or out of range without losing the course.
std::optional<DesktopAcademyCourse> public_academy_course(const Json& item) {
  auto id = bounded_i64(item, "id", 1, kMaxContentId);
  if (!id) return std::nullopt;
  auto title = json_text(item, {"title"}, 250);
  if (!title) return std::nullopt;
  DesktopAcademyCourse course;
  course.id = *id;
  course.title = std::move(*title);
  course.subtitle = json_text(item, {"subtitle"}, 500);
  course.description = json_text(item, {"description"}, 5000);
  course.category_id = bounded_i64(item, "categoryId", 1, kMaxContentId);
  // The name sits one level down, in {"category": {"name": ...}}. If `category` is missing or is
  // not an object, such as a plain text, the name stays empty and the course is kept. The category
  // id is read separately from `categoryId`, so either can be present without the other.
  if (item.is_object()) {
    auto category = item.find("category");
    if (category != item.end() && category->is_object()) course.category_name = json_text(*category, {"name"}, 100);
  }
  course.cover_image = public_docs_image_url(item, "coverImage");
  course.instructor = json_text(item, {"instructor"}, 100);
  course.total_duration = bounded<std::uint32_t>(item, "totalDuration", 500'000);
  course.total_lessons = bounded<std::uint32_t>(item, "totalLessons", 20'000);
  // A level that is missing or outside 0 to 3 rejects the course. Falling back to the field's
  // default of 0 would show a course with an unknown requirement as one of the lowest level.
  auto level = bounded<std::uint8_t>(item, "requiredMemberLevel", 3);
  if (!level) return std::nullopt;
  course.required_member_level = *level;
  course.free_preview_count = bounded<std::uint16_t>(item, "freePreviewCount", 1'000);
  return course;
}

std::optional<DesktopAcademyLesson> public_academy_lesson(const Json& item) {
  auto id = bounded_i64(item, "id", 1, kMaxContentId);
  auto course_id = bounded_i64(item, "courseId", 1, kMaxContentId);
  // Lessons count from 1, so this calls bounded_i64 directly instead of `bounded`, which would let
  // 0 through. The limit of 20,000 also makes the later cast to 32 bits lossless.
  auto number = bounded_i64(item, "lessonNumber", 1, 20'000);
  auto title = json_text(item, {"title"}, 250);
  auto level = bounded<std::uint8_t>(item, "requiredMemberLevel", 3);
  // All five required fields are tested together before any is dereferenced. A description,
  // thumbnail or duration that cannot be read does not reject the lesson.
  if (!id || !course_id || !number || !title || !level) return std::nullopt;
  DesktopAcademyLesson lesson;
  lesson.id = *id;
  lesson.course_id = *course_id;
  lesson.lesson_number = static_cast<std::uint32_t>(*number);
  lesson.title = std::move(*title);
  lesson.description = json_text(item, {"description"}, 5000);
  lesson.thumbnail_url = public_docs_image_url(item, "thumbnailUrl");
  lesson.duration = bounded<std::uint32_t>(item, "duration", 100'000);
  lesson.required_member_level = *level;
  lesson.is_free_preview = json_boolean(item, "isFreePreview");
  lesson.is_free = json_boolean(item, "isFree");
  return lesson;
}

Deferred<DesktopAcademyCoursePage> list_academy_courses(const shell::CommandEnv& env, AcademyCoursesInput input,
                                                        std::optional<std::string> locale) {
  // The category filter answers the cursor's code.
  if (!valid_content_cursor(input.category_id) || !valid_content_cursor(input.last_id)) {
    return fail("INVALID_ACADEMY_CURSOR");
  }
  auto keyword = normalized_content_keyword(input.keyword, "INVALID_ACADEMY_SEARCH");
  // A keyword that cannot be normalised ends the call here with the search code, before any
  // request is made.
  if (!keyword) return std::move(keyword).take_error();

  PublicContentRequest request{"/v1/academy/courses", {}, std::move(locale), kCourses};
  // Absent filters are left out of the query and not sent empty. With category 7, no keyword and
  // last id 120, the query is categoryId=7 followed by lastId=120.
  if (input.category_id) request.query.emplace_back("categoryId", std::to_string(*input.category_id));
  // The normalised keyword is sent, not the caller's text, and an empty one means no search.
  if (!keyword->empty()) request.query.emplace_back("keyword", *keyword);
  if (input.last_id) request.query.emplace_back("lastId", std::to_string(*input.last_id));

  return fetch_public_content(env.app, std::move(request))
      .then([](Result<Json> data) -> Result<DesktopAcademyCoursePage> {
        if (!data) return std::move(data).take_error();
        // The pointer refers into `data`, which stays alive until the lambda returns. A reply
        // without the array is an error, unlike an array that is empty.
        const Json* courses = array_under(*data, "courses");
        if (courses == nullptr) return fail(std::string(kInvalid));
        const CursorPagination pagination = read_cursor_pagination(*data);
        // The cursor and has_more come from the server's pagination and not from the kept items.
        // If some items are rejected, the page is shorter, but the next request still continues
        // after the server's last id.
        return DesktopAcademyCoursePage{
            first_projected<DesktopAcademyCourse>(*courses, kPageItems, public_academy_course), pagination.has_more,
            pagination.last_id, pagination.total};
      });
}

Deferred<DesktopAcademyCourse> get_academy_course(const shell::CommandEnv& env, std::int64_t course_id,
                                                  std::optional<std::string> locale) {
  // The id is checked before it becomes part of the path.
  if (!valid_content_id(course_id)) return fail("INVALID_ACADEMY_ID");
  return fetch_public_content(env.app,
                              {"/v1/academy/courses/" + std::to_string(course_id), {}, std::move(locale), kCourse})
      .then([course_id](Result<Json> data) -> Result<DesktopAcademyCourse> {
        if (!data) return std::move(data).take_error();
        auto course = public_academy_course(*data);
        // The reply must be the course that was asked for: if 7 was requested and the record says
        // 8, the call fails. An unusable record fails too, because there is no list from which to
        // leave it out.
        if (!course || course->id != course_id) return fail(std::string(kInvalid));
        return std::move(*course);
      });
}

Deferred<DesktopAcademyLessonPage> list_academy_lessons(const shell::CommandEnv& env, std::int64_t course_id,
                                                        std::optional<std::int64_t> last_id,
                                                        std::optional<std::string> locale) {
  if (!valid_content_id(course_id)) return fail("INVALID_ACADEMY_ID");
  if (!valid_content_cursor(last_id)) return fail("INVALID_ACADEMY_CURSOR");
  PublicContentRequest request{"/v1/academy/courses/" + std::to_string(course_id) + "/lessons",
                               {{"limit", "50"}},
                               std::move(locale),
                               kLessons};
  if (last_id) request.query.emplace_back("lastId", std::to_string(*last_id));

  // The course id is captured by copy, because the reply is checked against it after this function
  // has returned.
  return fetch_public_content(env.app, std::move(request))
      .then([course_id](Result<Json> data) -> Result<DesktopAcademyLessonPage> {
        if (!data) return std::move(data).take_error();
        const Json* lessons = array_under(*data, "lessons");
        if (lessons == nullptr) return fail(std::string(kInvalid));
        const CursorPagination pagination = read_cursor_pagination(*data);
        // Lessons of another course are dropped and do not count.
        auto items = first_projected<DesktopAcademyLesson>(*lessons, kPageItems, [course_id](const Json& item) {
          auto lesson = public_academy_lesson(item);
          if (lesson && lesson->course_id != course_id) lesson.reset();
          return lesson;
        });
        return DesktopAcademyLessonPage{std::move(items), pagination.has_more, pagination.last_id, pagination.total};
      });
}

}  // namespace zuvo::academy
