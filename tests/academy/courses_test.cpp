// The academy course commands against the loopback fake service: queries,
// the checks before any request, the course and lesson projections, and
// replies about another course than asked.
#include "academy/courses.h"

#include "academy/academy_test_support.h"

namespace zuvo::academy {
namespace {

using academy_test::AcademyTest;
using academy_test::array_of;
using academy_test::seen_by_page;

// Goes both into the served records and into the expected page text, so the cover and thumbnail
// addresses agree whatever host the helper returns.
const std::string kDocs = academy_test::docs_address("");

// A minimal record that the projection accepts. The level has to be there: a course without one is
// dropped from the page, as id 8 shows in the bounds test below.
Json course(int id) {
  return Json{{"id", id}, {"title", "Course " + std::to_string(id)}, {"requiredMemberLevel", 1}};
}

// The id doubles as the lesson number, so it has to stay within 1 to 20,000 for the lesson to be
// kept. The course id is a separate argument so that a test can mix in lessons of another course.
Json lesson(int id, int course_id) {
  return Json{{"id", id},
              {"courseId", course_id},
              {"lessonNumber", id},
              {"title", "Lesson " + std::to_string(id)},
              {"requiredMemberLevel", 0}};
}

class AcademyCoursesTest : public AcademyTest {};

TEST_F(AcademyCoursesTest, ListsSendTheirQueryInOrder) {
  // Empty lists are valid replies, so each call below succeeds and the test can concentrate on the
  // request targets.
  serve("/v1/academy/courses", Json{{"courses", Json::array()}});
  serve("/v1/academy/courses/7/lessons", Json{{"lessons", Json::array()}});
  const char* empty = R"({"items":[],"hasMore":false,"lastId":null,"total":null})";
  // The spaces around the keyword are trimmed and the one inside is kept, which is why the first
  // target below has a single %20 between the two words.
  EXPECT_EQ(seen_by_page(list_academy_courses(env_, {3, " 紫微 斗数 ", 9}, "ko")), empty);
  // U+3000 is the ideographic space. The keyword is blank after trimming, so it is left out, and
  // with no category or cursor the target has no query string at all.
  EXPECT_EQ(seen_by_page(list_academy_courses(env_, {std::nullopt, "\u3000", std::nullopt}, "ko")), empty);
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, std::nullopt, "ko")), empty);
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, 4, "ko")), empty);
  auto seen = fake_.requests();
  // An assertion rather than an expectation, because the lines below index all four entries.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].target, "/v1/academy/courses?categoryId=3&keyword=%E7%B4%AB%E5%BE%AE%20%E6%96%97%E6%95%B0&lastId=9");
  EXPECT_EQ(seen[1].target, "/v1/academy/courses");
  // Lesson lists send a limit of 50 even without a cursor, whereas the course targets above carry
  // no limit.
  EXPECT_EQ(seen[2].target, "/v1/academy/courses/7/lessons?limit=50");
  EXPECT_EQ(seen[3].target, "/v1/academy/courses/7/lessons?limit=50&lastId=4");
}

TEST_F(AcademyCoursesTest, RefusesBadInputBeforeAnyRequest) {
  // The braces at the call sites fill the input in the order category, keyword, cursor.
  auto courses = [&](AcademyCoursesInput input) { return seen_by_page(list_academy_courses(env_, input, "en")); };
  // All three fields are bad here, and the keyword does not get to answer.
  EXPECT_EQ(courses({-3, std::string(101, 'k'), 0}), "INVALID_ACADEMY_CURSOR") << "the category answers the cursor code";
  EXPECT_EQ(courses({10'000'001, "", 1}), "INVALID_ACADEMY_CURSOR");
  // The category is valid now, while the keyword and the cursor are both bad. The cursor code
  // comes back, so the cursor is checked before the keyword.
  EXPECT_EQ(courses({1, std::string(101, 'k'), 0}), "INVALID_ACADEMY_CURSOR");
  // With a valid category and cursor, the 101-character keyword finally answers with its own code.
  EXPECT_EQ(courses({1, std::string(101, 'k'), 1}), "INVALID_ACADEMY_SEARCH");
  // A short keyword is refused as well when it holds a control character, here DEL.
  EXPECT_EQ(courses({1, "a\x7f", 1}), "INVALID_ACADEMY_SEARCH");
  EXPECT_EQ(seen_by_page(get_academy_course(env_, 0, "en")), "INVALID_ACADEMY_ID");
  // The course id is one over the limit and the cursor is zero, and the id code wins. The two
  // calls after this one use a valid id to reach the cursor check at both ends.
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 10'000'001, 0, "en")), "INVALID_ACADEMY_ID");
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, 0, "en")), "INVALID_ACADEMY_CURSOR");
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, 10'000'001, "en")), "INVALID_ACADEMY_CURSOR");
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(AcademyCoursesTest, ProjectsCoursesWithTheirBounds) {
  // The first course sits on the accepted maxima: 500,000 for the duration, 20,000 lessons and
  // 1,000 previews. Its category id and level are numeric strings and come out as numbers. Course
  // 10 is one past the duration and preview limits, and its other odd fields are unusable too.
  // Courses 8 and 9 lack a level or have one above 3.
  Json courses = Json::array({
      Json{{"id", 7},
           {"title", "紫微入门"},
           {"subtitle", "十四主星"},
           {"description", "课程"},
           {"categoryId", "3"},
           {"category", {{"id", 3}, {"name", " 紫微 "}}},
           {"coverImage", kDocs + "/app/courses/7.JPG?v=1"},
           {"instructor", "陈"},
           {"totalDuration", 500'000},
           {"totalLessons", 20'000},
           {"requiredMemberLevel", "2"},
           {"freePreviewCount", 1'000}},
      Json{{"id", 8}, {"title", "no level"}},
      Json{{"id", 9}, {"title", "level 4"}, {"requiredMemberLevel", 4}},
      Json{{"id", 10},
           {"title", "odd fields"},
           {"requiredMemberLevel", 0},
           {"categoryId", 0},
           {"category", "紫微"},
           {"coverImage", kDocs + "/app/video/courses/1.mp4"},
           {"totalDuration", 500'001},
           {"totalLessons", -1},
           {"freePreviewCount", 1'001}},
      Json{{"id", 11}, {"title", "lessons over"}, {"requiredMemberLevel", 3}, {"totalLessons", 20'001}},
  });
  serve("/v1/academy/courses", Json{{"courses", courses}, {"pagination", {{"hasMore", true}, {"lastId", 11}}}});
  // A bad optional field turns into null and its course stays, but a missing or unknown level
  // removes the whole course, so ids 8 and 9 do not appear. The category name is trimmed, while
  // the upper-case image extension and its query are kept as served.
  EXPECT_EQ(seen_by_page(list_academy_courses(env_, {}, "en")),
            R"({"items":[{"id":7,"title":"紫微入门","subtitle":"十四主星","description":"课程","categoryId":3,)"
            R"("categoryName":"紫微","coverImage":")" +
                kDocs +
                R"(/app/courses/7.JPG?v=1","instructor":"陈","totalDuration":500000,"totalLessons":20000,)"
                R"("requiredMemberLevel":2,"freePreviewCount":1000},)"
                R"({"id":10,"title":"odd fields","subtitle":null,"description":null,"categoryId":null,)"
                R"("categoryName":null,"coverImage":null,"instructor":null,"totalDuration":null,"totalLessons":null,)"
                R"("requiredMemberLevel":0,"freePreviewCount":null},)"
                R"({"id":11,"title":"lessons over","subtitle":null,"description":null,"categoryId":null,)"
                R"("categoryName":null,"coverImage":null,"instructor":null,"totalDuration":null,"totalLessons":null,)"
                R"("requiredMemberLevel":3,"freePreviewCount":null}],"hasMore":true,"lastId":11,"total":null})");

  // One record more than a page holds. The course request names no limit, so the cut to 50 has to
  // happen when the reply is read.
  serve("/v1/academy/courses", Json{{"courses", array_of(51, course)}});
  EXPECT_EQ(Json::parse(seen_by_page(list_academy_courses(env_, {}, "en")))["items"].size(), 50u);
  // A bare array, a misspelt key and a null list each fail the call. None of them may pass for an
  // empty page, which is what an empty array under the right key gives.
  for (const Json& shape : {Json::array({course(1)}), Json{{"course", Json::array()}}, Json{{"courses", nullptr}}}) {
    serve("/v1/academy/courses", shape);
    EXPECT_EQ(seen_by_page(list_academy_courses(env_, {}, "en")), "ACADEMY_INVALID_RESPONSE") << shape;
  }
}

TEST_F(AcademyCoursesTest, ACourseMustBeTheOneAskedFor) {
  serve("/v1/academy/courses/7", course(7));
  // The record is valid in itself and differs from the request only in its id, so the mismatch
  // alone causes the refusal.
  serve("/v1/academy/courses/8", course(7));
  // The id matches but the level is out of range. A list would just drop this course; a lookup of
  // one course has nothing left to return and reports an invalid response.
  serve("/v1/academy/courses/9", Json{{"id", 9}, {"title", "level 4"}, {"requiredMemberLevel", 4}});
  EXPECT_EQ(Json::parse(seen_by_page(get_academy_course(env_, 7, "en")))["id"], 7);
  EXPECT_EQ(seen_by_page(get_academy_course(env_, 8, "en")), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(seen_by_page(get_academy_course(env_, 9, "en")), "ACADEMY_INVALID_RESPONSE");
}

TEST_F(AcademyCoursesTest, LessonPagesKeepOnlyTheCoursesLessons) {
  // Lesson 1 has the longest accepted duration, 100,000, and lesson 6 is one over. Lesson 2
  // belongs to course 8, lessons 3 and 4 have numbers just outside 1 to 20,000, and lesson 5 has
  // no level, so these four are dropped.
  Json lessons = Json::array({
      Json{{"id", 1},
           {"courseId", 7},
           {"lessonNumber", 1},
           {"title", "命宫"},
           {"description", "第一课"},
           {"thumbnailUrl", kDocs + "/app/lessons/1.avif"},
           {"duration", 100'000},
           {"requiredMemberLevel", 1},
           {"isFreePreview", true},
           {"isFree", 1}},
      lesson(2, 8),
      Json{{"id", 3}, {"courseId", 7}, {"lessonNumber", 0}, {"title", "zero"}, {"requiredMemberLevel", 0}},
      Json{{"id", 4}, {"courseId", 7}, {"lessonNumber", 20'001}, {"title", "over"}, {"requiredMemberLevel", 0}},
      Json{{"id", 5}, {"courseId", 7}, {"lessonNumber", 5}, {"title", "no level"}},
      Json{{"id", 6},
           {"courseId", 7},
           {"lessonNumber", 6},
           {"title", "odd fields"},
           {"requiredMemberLevel", 0},
           {"thumbnailUrl", "https://elsewhere.example/app/lessons/1.avif"},
           {"duration", 100'001},
           {"isFreePreview", "true"},
           {"isFree", false}},
  });
  // The pagination holds only a total, so the page falls back to no further page and a null
  // cursor.
  serve("/v1/academy/courses/7/lessons", Json{{"lessons", lessons}, {"pagination", {{"total", 2}}}});
  // The flags accept a JSON true and nothing else: the number 1 and the text "true" both come out
  // as false.
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, std::nullopt, "en")),
            R"({"items":[{"id":1,"courseId":7,"lessonNumber":1,"title":"命宫","description":"第一课","thumbnailUrl":")" +
                kDocs +
                R"(/app/lessons/1.avif","duration":100000,"requiredMemberLevel":1,"isFreePreview":true,"isFree":false},)"
                R"({"id":6,"courseId":7,"lessonNumber":6,"title":"odd fields","description":null,"thumbnailUrl":null,)"
                R"("duration":null,"requiredMemberLevel":0,"isFreePreview":false,"isFree":false}],)"
                R"("hasMore":false,"lastId":null,"total":2})");

  // Lessons of course 8 come first and do not count towards the 50.
  Json mixed = array_of(10, [](int i) { return lesson(100 + i, 8); });
  // The list now holds 10 lessons of course 8 followed by 55 of course 7.
  for (const Json& item : array_of(55, [](int i) { return lesson(i, 7); })) mixed.push_back(item);
  serve("/v1/academy/courses/7/lessons", Json{{"lessons", mixed}});
  const Json page = Json::parse(seen_by_page(list_academy_lessons(env_, 7, std::nullopt, "en")));
  // Cutting to 50 before filtering would leave only 40 lessons here, since the first ten entries
  // would use up places.
  ASSERT_EQ(page["items"].size(), 50u);
  EXPECT_EQ(page["items"][0]["id"], 1);
  EXPECT_EQ(page["items"][49]["id"], 50);

  // The same lessons under another key are refused, so the name of the list is part of the
  // contract.
  serve("/v1/academy/courses/7/lessons", Json{{"items", mixed}});
  EXPECT_EQ(seen_by_page(list_academy_lessons(env_, 7, std::nullopt, "en")), "ACADEMY_INVALID_RESPONSE");
}

}  // namespace
}  // namespace zuvo::academy
