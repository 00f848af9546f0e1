// The academy library commands against the loopback fake service: the
// query each list sends, the checks made before any request, the book and
// chapter projections, the chapter cursor and the replies that name another
// book or chapter than asked.
#include "academy/books.h"

#include "academy/academy_test_support.h"

namespace zuvo::academy {
namespace {

using academy_test::AcademyTest;
using academy_test::array_of;
using academy_test::seen_by_page;

// Stands on the documentation host, which is why the projection keeps it while the cover on
// another host becomes null.
const std::string kCover = academy_test::docs_address("/data/books/5/cover.webp");
// What the page gets for an empty `books` array without `pagination`: no more pages, and null for
// both the cursor and the total.
constexpr const char* kEmptyPage = R"({"items":[],"hasMore":false,"lastId":null,"total":null})";

// The least a book needs to survive the projection: an id and a title. The other fields then come
// out as null or false.
Json book(int id) {
  return Json{{"id", id}, {"title", "Book " + std::to_string(id)}};
}

// Carries all the fields a chapter must have. `fileAvailable` is left out on purpose, and the
// projection reports it as false.
Json chapter(int id, int book_id, int number) {
  return Json{{"id", id},
              {"bookId", book_id},
              {"chapterNumber", number},
              {"chapterName", "第" + std::to_string(number) + "章"},
              {"requiredMemberLevel", 0}};
}

AcademyBooksInput books_input(std::optional<std::string> category, std::optional<std::string> keyword,
                              std::optional<std::int64_t> last_id, std::optional<bool> recommended) {
  return AcademyBooksInput{std::move(category), std::move(keyword), last_id, recommended};
}

class AcademyBooksTest : public AcademyTest {};

// Checks the exact targets, so the order of the keys and the percent encoding count as well as the
// values.
TEST_F(AcademyBooksTest, ListsSendTheirQueryInOrder) {
  serve("/v1/academy/books", Json{{"books", Json::array()}});
  serve("/v1/academy/books/5/chapters", Json{{"chapters", Json::array()}});
  // Row by row: the keyword loses its outer spaces but keeps the inner one as %20; reserved
  // characters are escaped and a false `recommended` is not sent; an empty category and a blank
  // keyword leave no query at all; 10,000,000 is the largest cursor accepted.
  const std::pair<AcademyBooksInput, const char*> books[] = {
      {books_input("bazi_basics", "  五行 生克 ", 7, true),
       "/v1/academy/books?category=bazi_basics&keyword=%E4%BA%94%E8%A1%8C%20%E7%94%9F%E5%85%8B&isRecommended=true&"
       "lastId=7"},
      {books_input(std::nullopt, "a&b=c#d", std::nullopt, false), "/v1/academy/books?keyword=a%26b%3Dc%23d"},
      {books_input("", "   ", std::nullopt, std::nullopt), "/v1/academy/books"},
      {books_input(std::nullopt, std::nullopt, 10'000'000, true),
       "/v1/academy/books?isRecommended=true&lastId=10000000"},
  };
  for (const auto& [input, target] : books) EXPECT_EQ(seen_by_page(list_academy_books(env_, input, "en")), kEmptyPage);
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, std::nullopt, "en")),
            R"({"items":[],"hasMore":false,"lastChapterNumber":null,"total":null})");
  // 20,000 is the highest chapter cursor that is let through; the next test shows 20,001 refused.
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, 20'000, "en")),
            R"({"items":[],"hasMore":false,"lastChapterNumber":null,"total":null})");

  auto seen = fake_.requests();
  // An ASSERT, because the lines below index into `seen` and must not run when requests are
  // missing. Four book lists and two chapter lists make six.
  ASSERT_EQ(seen.size(), std::size(books) + 2);
  for (std::size_t i = 0; i < std::size(books); ++i) EXPECT_EQ(seen[i].target, books[i].second);
  // Indexes 4 and 5 follow the four book requests, so a new row in `books` shifts them. The
  // chapter list sends limit=50 although the caller gives no limit.
  EXPECT_EQ(seen[4].target, "/v1/academy/books/5/chapters?limit=50");
  EXPECT_EQ(seen[5].target, "/v1/academy/books/5/chapters?limit=50&lastChapterNumber=20000");
}

// Inputs with several faults pin the order of the checks, since only the first fault is reported.
// The last call uses a category of 48 letters and a keyword of 100 letters plus two spaces. It
// must get through, which shows that the keyword is measured after trimming; its 404 arises
// because this test serves no path.
TEST_F(AcademyBooksTest, RefusesBadInputBeforeAnyRequest) {
  auto books = [&](AcademyBooksInput input) { return seen_by_page(list_academy_books(env_, std::move(input), "en")); };
  // In the order of the checks: cursor, category, keyword.
  EXPECT_EQ(books(books_input("Bad", std::string(101, 'k'), 0, true)), "INVALID_ACADEMY_CURSOR");
  // One above the largest cursor, with the other fields valid, so only the upper bound can cause
  // the refusal.
  EXPECT_EQ(books(books_input("x", "k", 10'000'001, true)), "INVALID_ACADEMY_CURSOR");
  EXPECT_EQ(books(books_input("Bazi", std::string(101, 'k'), 1, true)), "INVALID_ACADEMY_CATEGORY");
  // Hyphens, capitals, digits and non-ASCII letters are all refused. Outer spaces are refused too:
  // unlike the keyword, the category is not trimmed.
  for (const char* category : {"bazi-basics", " bazi", "bazi ", "五行", "a1"}) {
    EXPECT_EQ(books(books_input(category, "", 1, true)), "INVALID_ACADEMY_CATEGORY") << category;
  }
  // One letter over the limit of 48.
  EXPECT_EQ(books(books_input(std::string(49, 'k'), "", 1, true)), "INVALID_ACADEMY_CATEGORY");
  EXPECT_EQ(books(books_input("x", std::string(101, 'k'), 1, true)), "INVALID_ACADEMY_SEARCH");
  // U+0085 is a control character outside ASCII, so a check for ASCII control characters alone
  // would miss it. The tab in the next case covers the ASCII side.
  EXPECT_EQ(books(books_input("x", "五\u0085行", 1, true)), "INVALID_ACADEMY_SEARCH");
  EXPECT_EQ(books(books_input("x", "a\tb", 1, true)), "INVALID_ACADEMY_SEARCH");

  // Ids run from 1 to 10,000,000 for books and chapters alike, and both ends are tried.
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 0, "en")), "INVALID_ACADEMY_ID");
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 10'000'001, "en")), "INVALID_ACADEMY_ID");
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, -1, 0, "en")), "INVALID_ACADEMY_ID");
  // The book id is valid here, so the chapter cursor is what gets refused: 0 is below the range
  // and 20,001 is above it.
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, 0, "en")), "INVALID_ACADEMY_CURSOR");
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, 20'001, "en")), "INVALID_ACADEMY_CURSOR");
  EXPECT_EQ(seen_by_page(get_academy_chapter_content(env_, 0, 3, "en")), "INVALID_ACADEMY_ID");
  EXPECT_EQ(seen_by_page(get_academy_chapter_content(env_, 5, 10'000'001, "en")), "INVALID_ACADEMY_ID");
  // Every call so far must have been stopped locally, so the fake service has seen nothing.
  EXPECT_TRUE(fake_.requests().empty());
  // Just inside the limits a request goes out.
  EXPECT_EQ(books(books_input(std::string(48, 'k'), std::string(100, 'k') + "  ", 1, true)),
            "学院书库暂不可用（404）");
}

// Two kinds of fault are told apart: a book without an id or a title is dropped, while a bad
// optional field only falls back to null or false and the book stays.
TEST_F(AcademyBooksTest, ProjectsBooksAndKeepsTheFirstFifty) {
  // Of these five, ids 3, 5 and 6 survive. A numeric string is accepted as an id, but neither
  // "true" nor 1 counts as a boolean. 20,000 chapters are kept while 20,001 and -1 become null,
  // and so does a description of 5,001 characters.
  Json books = Json::array({
      Json{{"id", "3"},
           {"title", " 渊海子平 "},
           {"description", "古籍"},
           {"category", "Not_Checked-Here"},
           {"coverImage", kCover},
           {"isBasicKnowledge", true},
           {"isRecommended", "true"},
           {"totalChapters", 20'000}},
      Json{{"title", "no id"}},
      Json{{"id", 4}},
      Json{{"id", 5}, {"title", "odd fields"}, {"coverImage", "https://elsewhere.example/app/a.png"},
           {"isBasicKnowledge", 1}, {"totalChapters", 20'001}},
      Json{{"id", 6}, {"title", "negative"}, {"totalChapters", -1}, {"description", std::string(5001, 'd')}},
  });
  // Sixty more valid books, ids 101 to 160, push the list past the cap of fifty.
  for (const Json& item : array_of(60, [](int i) { return book(100 + i); })) books.push_back(item);
  serve("/v1/academy/books",
        Json{{"books", books}, {"pagination", {{"hasMore", true}, {"lastId", "150"}, {"total", 61}}}});
  const Json page = Json::parse(seen_by_page(list_academy_books(env_, {}, "en")));
  ASSERT_EQ(page["items"].size(), 50u);
  EXPECT_EQ(page["items"][0], Json::parse(R"({"id":3,"title":"渊海子平","description":"古籍",)"
                                          R"("category":"Not_Checked-Here","coverImage":")" +
                                          kCover +
                                          R"(","isBasicKnowledge":true,"isRecommended":false,"totalChapters":20000})"));
  EXPECT_EQ(page["items"][1].dump(),
            R"({"id":5,"title":"odd fields","description":null,"category":null,"coverImage":null,)"
            R"("isBasicKnowledge":false,"isRecommended":false,"totalChapters":null})");
  EXPECT_EQ(page["items"][2]["totalChapters"], nullptr);
  EXPECT_EQ(page["items"][2]["description"], nullptr);
  // Three survivors from the hand-written rows fill indexes 0 to 2, so index 3 holds id 101 and
  // index 49 holds 101 + 46 = 147. Dropped rows take no place in the fifty.
  EXPECT_EQ(page["items"][49]["id"], 147);
  EXPECT_EQ(page["hasMore"], true);
  // The cursor comes from the service's `lastId`, sent as a string, and not from 147, the last
  // book kept.
  EXPECT_EQ(page["lastId"], 150);
  EXPECT_EQ(page["total"], 61);

  // A bare array, a wrong key and a `books` that is no array must give an error; an empty page
  // would look like a library without books.
  for (const Json& shape : {Json::array({book(1)}), Json{{"items", Json::array()}}, Json{{"books", "x"}}}) {
    serve("/v1/academy/books", shape);
    EXPECT_EQ(seen_by_page(list_academy_books(env_, {}, "en")), "ACADEMY_INVALID_RESPONSE") << shape;
  }
}

// Besides the good reply, three bad ones are served: path 6 answers with book 5, path 7 lacks the
// title and path 8 wraps the book in an array. A single book is the whole answer, so a fault that
// would merely drop it from a list is an error here.
TEST_F(AcademyBooksTest, ABookMustBeTheOneAskedFor) {
  serve("/v1/academy/books/5", book(5));
  serve("/v1/academy/books/6", book(5));
  serve("/v1/academy/books/7", Json{{"id", 7}});
  serve("/v1/academy/books/8", Json::array({book(8)}));
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 5, "en")),
            R"({"id":5,"title":"Book 5","description":null,"category":null,"coverImage":null,)"
            R"("isBasicKnowledge":false,"isRecommended":false,"totalChapters":null})");
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 6, "en")), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 7, "en")), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(seen_by_page(get_academy_book(env_, 8, "en")), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(fake_.requests("GET", "/v1/academy/books/5").front().target, "/v1/academy/books/5") << "no query";
}

TEST_F(AcademyBooksTest, ChapterPagesDropForeignChaptersAndFindTheirCursor) {
  const std::string path = "/v1/academy/books/5/chapters";
  // Only chapters 3, 9 and 4 survive. The others belong to book 6, have number 0, lack the member
  // level, or carry level 4. The entry with id "39" shows that numbers sent as strings are
  // accepted.
  Json chapters = Json::array({
      chapter(31, 5, 3),
      chapter(32, 6, 4),  // another book
      Json{{"id", 33}, {"bookId", 5}, {"chapterNumber", 0}, {"chapterName", "zero"}, {"requiredMemberLevel", 0}},
      Json{{"id", 34}, {"bookId", 5}, {"chapterNumber", 5}, {"chapterName", "no level"}},
      Json{{"id", 35}, {"bookId", 5}, {"chapterNumber", 6}, {"chapterName", "level 4"}, {"requiredMemberLevel", 4}},
      Json{{"id", "39"}, {"bookId", "5"}, {"chapterNumber", "9"}, {"chapterName", "九"}, {"requiredMemberLevel", "3"},
           {"fileAvailable", true}},
      chapter(34, 5, 4),
  });
  serve(path, Json{{"chapters", chapters}});
  EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, std::nullopt, "en")),
            R"({"items":[)"
            R"({"id":31,"bookId":5,"chapterNumber":3,"chapterName":"第3章","requiredMemberLevel":0,"fileAvailable":false},)"
            R"({"id":39,"bookId":5,"chapterNumber":9,"chapterName":"九","requiredMemberLevel":3,"fileAvailable":true},)"
            R"({"id":34,"bookId":5,"chapterNumber":4,"chapterName":"第4章","requiredMemberLevel":0,"fileAvailable":false}],)"
            R"("hasMore":false,"lastChapterNumber":4,"total":null})")
      << "the cursor is the last chapter by position, not the largest number";

  struct Case {
    Json pagination;
    Json chapters;
    const char* tail;  // hasMore, lastChapterNumber, total
  };
  // The service's cursor 37 wins over chapter 40 on the page. An out-of-range 20,001 is ignored
  // and the last chapter, 40, is used instead. With no chapters to fall back on, a cursor of "0"
  // ends as null, and "yes" is not a boolean. In the last row the only chapter is foreign, so it
  // cannot supply a cursor either.
  const Case cases[] = {
      {Json{{"lastChapterNumber", 37}, {"hasMore", true}, {"total", 90}}, Json::array({chapter(40, 5, 40)}),
       R"("hasMore":true,"lastChapterNumber":37,"total":90})"},
      {Json{{"lastChapterNumber", 20'001}}, Json::array({chapter(40, 5, 40)}),
       R"("hasMore":false,"lastChapterNumber":40,"total":null})"},
      {Json{{"lastChapterNumber", "0"}, {"hasMore", "yes"}}, Json::array(),
       R"("hasMore":false,"lastChapterNumber":null,"total":null})"},
      {nullptr, Json::array({chapter(41, 6, 41)}), R"("hasMore":false,"lastChapterNumber":null,"total":null})"},
  };
  for (const Case& c : cases) {
    Json data{{"chapters", c.chapters}};
    // A null `pagination` in the table means that the key is left out of the reply, not sent as
    // null.
    if (!c.pagination.is_null()) data["pagination"] = c.pagination;
    serve(path, data);
    const std::string page = seen_by_page(list_academy_chapters(env_, 5, std::nullopt, "en"));
    EXPECT_NE(page.find(c.tail), std::string::npos) << page;
  }

  // Fifty-five valid chapters behind one foreign chapter. The page ends at chapter 50, so the
  // foreign one did not use up a place; had it counted, the cursor would be 49.
  Json many = array_of(55, [](int i) { return chapter(i, 5, i); });
  many.insert(many.begin(), chapter(99, 7, 99));
  serve(path, Json{{"chapters", many}});
  const Json page = Json::parse(seen_by_page(list_academy_chapters(env_, 5, std::nullopt, "en")));
  EXPECT_EQ(page["items"].size(), 50u);
  EXPECT_EQ(page["lastChapterNumber"], 50);

  // The chapters as a bare array, under the wrong key, and an object in place of the array: all
  // are errors, not empty pages.
  for (const Json& shape : {Json(chapters), Json{{"chapter", chapters}}, Json{{"chapters", Json::object()}}}) {
    serve(path, shape);
    EXPECT_EQ(seen_by_page(list_academy_chapters(env_, 5, std::nullopt, "en")), "ACADEMY_INVALID_RESPONSE");
  }
}

TEST_F(AcademyBooksTest, ChapterTextsBelongToTheBookAndChapterAskedFor) {
  const std::string path = "/v1/academy/chapters/31/content";
  // Serves `data` as the content reply, then always asks for chapter 31 of book 5, so each case
  // below differs only in what the service answers.
  auto text_of = [&](const Json& data) {
    serve(path, data);
    return seen_by_page(get_academy_chapter_content(env_, 5, 31, "en"));
  };
  EXPECT_EQ(text_of(Json{{"chapter", chapter(31, 5, 3)}, {"content", " 甲木参天 "}, {"originalContent", "原文"}}),
            R"({"chapter":{"id":31,"bookId":5,"chapterNumber":3,"chapterName":"第3章","requiredMemberLevel":0,)"
            R"("fileAvailable":false},"content":"甲木参天","originalContent":"原文"})");
  EXPECT_EQ(fake_.requests().back().target, path) << "the book is not sent";

  // 200,000 characters is the longest text accepted. The original text has a lower limit, and at
  // 100,001 it becomes null without costing the reader the main text.
  const std::string longest(200'000, 'x');
  const Json at_limit = Json::parse(text_of(
      Json{{"chapter", chapter(31, 5, 3)}, {"content", longest}, {"originalContent", std::string(100'001, 'o')}}));
  EXPECT_EQ(at_limit["content"].get<std::string>().size(), 200'000u);
  EXPECT_EQ(at_limit["originalContent"], nullptr);

  // One character too many, only whitespace, and no text at all share one code: the chapter was
  // right, but there is nothing to show.
  EXPECT_EQ(text_of(Json{{"chapter", chapter(31, 5, 3)}, {"content", longest + "x"}}), "ACADEMY_CONTENT_UNAVAILABLE");
  EXPECT_EQ(text_of(Json{{"chapter", chapter(31, 5, 3)}, {"content", " \n "}}), "ACADEMY_CONTENT_UNAVAILABLE");
  EXPECT_EQ(text_of(Json{{"chapter", chapter(31, 5, 3)}}), "ACADEMY_CONTENT_UNAVAILABLE");
  Json with_text = chapter(31, 5, 3);
  with_text["content"] = "inside";
  EXPECT_EQ(text_of(Json{{"chapter", with_text}}),
            "ACADEMY_CONTENT_UNAVAILABLE")
      << "the text stands beside the chapter";
  // A chapter of another book, another chapter, an incomplete chapter and no chapter at all make
  // the reply invalid, even though a usable text comes with each.
  EXPECT_EQ(text_of(Json{{"chapter", chapter(31, 6, 3)}, {"content", "x"}}), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(text_of(Json{{"chapter", chapter(32, 5, 3)}, {"content", "x"}}), "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(text_of(Json{{"chapter", Json{{"id", 31}, {"bookId", 5}}}, {"content", "x"}}),
            "ACADEMY_INVALID_RESPONSE");
  EXPECT_EQ(text_of(Json{{"content", "x"}}), "ACADEMY_INVALID_RESPONSE");

  // The body is 524,288 filler characters plus its envelope. It has no chapter either, yet the
  // answer is neither of the codes above, so the size is refused before the payload is looked at.
  fake_.on("GET", path, test::FakeReply::json(200, R"({"error":0,"data":{"content":")" + std::string(524'288, 'x') + R"("}})"));
  EXPECT_EQ(seen_by_page(get_academy_chapter_content(env_, 5, 31, "en")), "学院章节返回内容异常");
}

}  // namespace
}  // namespace zuvo::academy
