/*
 * Reads the academy's books, chapters and chapter texts from the service and turns the replies
 * into the records the page receives. Each of the four commands first checks its arguments and
 * answers a bad one with an error code before any request is made. A good call becomes a
 * PublicContentRequest for fetch_public_content, whose continuation passes a fetch error on
 * unchanged. Otherwise it projects the reply through public_academy_book or
 * public_academy_chapter, which return nothing when a required field is missing or out of range.
 * The to_json overloads then write the records under the page's key names.
 */
#include "academy/books.h"

#include "academy/docs_url.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

namespace zuvo::academy {

using service::json_text;

namespace {

// One limit for chapter numbers, a book's chapter total and the chapter cursor in both directions,
// so a cursor handed out by list_academy_chapters is within the range it accepts back.
constexpr std::uint32_t kMaxChapterNumber = 20'000;
constexpr std::size_t kMaxChapterTextChars = 200'000;
constexpr std::size_t kMaxOriginalTextChars = 100'000;
// A view, so call sites wrap it in std::string for fail().
constexpr std::string_view kInvalid = kAcademyFamily.invalid_code;

// Each endpoint pairs a label and a body cap with its own failure code; the invalid-reply code
// comes from the shared family. Chapter text has a separate cap from the lists.
const ContentEndpoint kBooks{"学院书库", kListBodyCap, "ACADEMY_BOOKS_FAILED", kAcademyFamily};
const ContentEndpoint kBook{"学院书籍", kListBodyCap, "ACADEMY_BOOK_FAILED", kAcademyFamily};
const ContentEndpoint kChapters{"学院目录", kListBodyCap, "ACADEMY_CHAPTERS_FAILED", kAcademyFamily};
const ContentEndpoint kChapterText{"学院章节", kTextBodyCap, "ACADEMY_CONTENT_FAILED", kAcademyFamily};

}  // namespace

// Returns the error, so an empty result means success. Fields are read into a local record first,
// and `out` stays untouched when any argument is refused.
std::optional<std::string> AcademyBooksInput::read_arg(const Json& value, AcademyBooksInput& out) {
  AcademyBooksInput read;
  auto error = shell::RecordArgs(value, "AcademyBooksInput")
                   .optional("category", read.category)
                   .optional("keyword", read.keyword)
                   .optional("lastId", read.last_id)
                   .optional("recommendedOnly", read.recommended_only)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Found by argument-dependent lookup when a record is assigned to a Json value. The optional
// fields pass through nullable(), so their keys are written whether or not there is a value.
void to_json(Json& j, const DesktopAcademyBook& book) {
  j = Json::object();
  j["id"] = book.id;
  j["title"] = book.title;
  j["description"] = nullable(book.description);
  j["category"] = nullable(book.category);
  j["coverImage"] = nullable(book.cover_image);
  j["isBasicKnowledge"] = book.is_basic_knowledge;
  j["isRecommended"] = book.is_recommended;
  j["totalChapters"] = nullable(book.total_chapters);
}

void to_json(Json& j, const DesktopAcademyChapter& chapter) {
  j = Json::object();
  j["id"] = chapter.id;
  j["bookId"] = chapter.book_id;
  j["chapterNumber"] = chapter.chapter_number;
  j["chapterName"] = chapter.chapter_name;
  j["requiredMemberLevel"] = chapter.required_member_level;
  j["fileAvailable"] = chapter.file_available;
}

void to_json(Json& j, const DesktopAcademyChapterPage& page) {
  j = Json::object();
  // The items and the chapter in the content record below are converted by the chapter overload
  // above.
  j["items"] = page.items;
  j["hasMore"] = page.has_more;
  j["lastChapterNumber"] = nullable(page.last_chapter_number);
  j["total"] = nullable(page.total);
}

void to_json(Json& j, const DesktopAcademyChapterContent& content) {
  j = Json::object();
  j["chapter"] = content.chapter;
  j["content"] = content.content;
  j["originalContent"] = nullable(content.original_content);
}

// Only id and title are required. A book without a description, category or cover still counts,
// with that field left unset.
std::optional<DesktopAcademyBook> public_academy_book(const Json& item) {
  auto id = bounded_i64(item, "id", 1, kMaxContentId);
  if (!id) return std::nullopt;
  auto title = json_text(item, {"title"}, 250);
  if (!title) return std::nullopt;
  DesktopAcademyBook book;
  book.id = *id;
  book.title = std::move(*title);
  book.description = json_text(item, {"description"}, 5000);
  book.category = json_text(item, {"category"}, 48);
  book.cover_image = public_docs_image_url(item, "coverImage");
  book.is_basic_knowledge = json_boolean(item, "isBasicKnowledge");
  book.is_recommended = json_boolean(item, "isRecommended");
  // An unusable total leaves the field unset and keeps the book; 0 is a valid total. The upper
  // bound makes the cast to 32 bits lossless.
  if (auto total = bounded_i64(item, "totalChapters", 0, kMaxChapterNumber)) {
    book.total_chapters = static_cast<std::uint32_t>(*total);
  }
  return book;
}

// Stricter than the book projection: id, book id, number, name and member level must each be
// present and in range, or the chapter is dropped.
std::optional<DesktopAcademyChapter> public_academy_chapter(const Json& item) {
  auto id = bounded_i64(item, "id", 1, kMaxContentId);
  if (!id) return std::nullopt;
  auto book_id = bounded_i64(item, "bookId", 1, kMaxContentId);
  if (!book_id) return std::nullopt;
  auto number = bounded_i64(item, "chapterNumber", 1, kMaxChapterNumber);
  if (!number) return std::nullopt;
  auto name = json_text(item, {"chapterName"}, 250);
  if (!name) return std::nullopt;
  // A missing level rejects the chapter instead of passing for level 0. The range 0 to 3 also fits
  // the 8-bit field.
  auto level = bounded_i64(item, "requiredMemberLevel", 0, 3);
  if (!level) return std::nullopt;
  // Filled by position, so the order here must follow the order of the struct's fields.
  return DesktopAcademyChapter{*id,
                               *book_id,
                               static_cast<std::uint32_t>(*number),
                               std::move(*name),
                               static_cast<std::uint8_t>(*level),
                               json_boolean(item, "fileAvailable")};
}

Deferred<DesktopAcademyBookPage> list_academy_books(const shell::CommandEnv& env, AcademyBooksInput input,
                                                    std::optional<std::string> locale) {
  // The checks run in the order cursor, category, keyword, so with several bad arguments the first
  // of these decides the error code.
  if (!valid_content_cursor(input.last_id)) return fail("INVALID_ACADEMY_CURSOR");
  // No category and an empty one are treated alike: both pass through the same check and add no
  // filter to the query.
  const std::string category = input.category.value_or("");
  if (!valid_category_key(category)) return fail("INVALID_ACADEMY_CATEGORY");
  auto keyword = normalized_content_keyword(input.keyword, "INVALID_ACADEMY_SEARCH");
  if (!keyword) return std::move(keyword).take_error();

  PublicContentRequest request{"/v1/academy/books", {}, std::move(locale), kBooks};
  if (!category.empty()) request.query.emplace_back("category", category);
  if (!keyword->empty()) request.query.emplace_back("keyword", *keyword);
  // False and absent both send nothing, so the input cannot ask for books that are not
  // recommended.
  if (input.recommended_only.value_or(false)) request.query.emplace_back("isRecommended", "true");
  if (input.last_id) request.query.emplace_back("lastId", std::to_string(*input.last_id));

  return fetch_public_content(env.app, std::move(request))
      .then([](Result<Json> data) -> Result<DesktopAcademyBookPage> {
        if (!data) return std::move(data).take_error();
        // A reply without a books array is an error, while an empty array is a valid empty page.
        const Json* books = array_under(*data, "books");
        if (books == nullptr) return fail(std::string(kInvalid));
        const CursorPagination pagination = read_cursor_pagination(*data);
        // The cursor comes from the reply's pagination and not from the projected books, so a book
        // that fails projection does not shift the next page.
        return DesktopAcademyBookPage{first_projected<DesktopAcademyBook>(*books, kPageItems, public_academy_book),
                                      pagination.has_more, pagination.last_id, pagination.total};
      });
}

Deferred<DesktopAcademyBook> get_academy_book(const shell::CommandEnv& env, std::int64_t book_id,
                                              std::optional<std::string> locale) {
  // Checked before the id becomes part of the request path.
  if (!valid_content_id(book_id)) return fail("INVALID_ACADEMY_ID");
  return fetch_public_content(env.app, {"/v1/academy/books/" + std::to_string(book_id), {}, std::move(locale), kBook})
      .then([book_id](Result<Json> data) -> Result<DesktopAcademyBook> {
        if (!data) return std::move(data).take_error();
        // The book is the data value itself here, not an entry under a key as in the list.
        auto book = public_academy_book(*data);
        // A reply about another book is not this book's.
        if (!book || book->id != book_id) return fail(std::string(kInvalid));
        return std::move(*book);
      });
}

Deferred<DesktopAcademyChapterPage> list_academy_chapters(const shell::CommandEnv& env, std::int64_t book_id,
                                                          std::optional<std::uint32_t> last_chapter_number,
                                                          std::optional<std::string> locale) {
  if (!valid_content_id(book_id)) return fail("INVALID_ACADEMY_ID");
  // The value is unsigned, so the lower test catches just 0. For example, 0 and 20,001 are
  // refused, 1 and 20,000 pass.
  if (last_chapter_number && (*last_chapter_number < 1 || *last_chapter_number > kMaxChapterNumber)) {
    return fail("INVALID_ACADEMY_CURSOR");
  }
  // The limit is sent as text with each request, while kPageItems below bounds what is kept from
  // the answer.
  PublicContentRequest request{"/v1/academy/books/" + std::to_string(book_id) + "/chapters",
                               {{"limit", "50"}},
                               std::move(locale),
                               kChapters};
  if (last_chapter_number) request.query.emplace_back("lastChapterNumber", std::to_string(*last_chapter_number));

  return fetch_public_content(env.app, std::move(request))
      .then([book_id](Result<Json> data) -> Result<DesktopAcademyChapterPage> {
        if (!data) return std::move(data).take_error();
        const Json* chapters = array_under(*data, "chapters");
        if (chapters == nullptr) return fail(std::string(kInvalid));
        DesktopAcademyChapterPage page;
        page.items = first_projected<DesktopAcademyChapter>(*chapters, kPageItems, [book_id](const Json& item) {
          auto chapter = public_academy_chapter(item);
          // A chapter of another book is left out and the rest of the page stays, unlike
          // get_academy_book, where a mismatch fails the whole reply.
          if (chapter && chapter->book_id != book_id) chapter.reset();
          return chapter;
        });
        const Json* pagination = pagination_object(*data);
        page.has_more = pagination_has_more(pagination);
        page.total = pagination_total(pagination);
        std::optional<std::int64_t> cursor;
        // The pagination object may be absent. The helpers above take the pointer as it is, but
        // here it is dereferenced, hence the null check.
        if (pagination != nullptr) cursor = bounded_i64(*pagination, "lastChapterNumber", 1, kMaxChapterNumber);
        // Without the service's cursor, the last chapter of the page by position.
        if (cursor) {
          page.last_chapter_number = static_cast<std::uint32_t>(*cursor);
        } else if (!page.items.empty()) {
          // If the last kept chapter is number 50, the next call continues from 50. With no cursor
          // and no items the field stays unset.
          page.last_chapter_number = page.items.back().chapter_number;
        }
        return page;
      });
}

// The request path carries only the chapter id. The book id serves to check the reply, so a
// chapter asked for under the wrong book is refused.
Deferred<DesktopAcademyChapterContent> get_academy_chapter_content(const shell::CommandEnv& env,
                                                                   std::int64_t book_id, std::int64_t chapter_id,
                                                                   std::optional<std::string> locale) {
  if (!valid_content_id(book_id) || !valid_content_id(chapter_id)) return fail("INVALID_ACADEMY_ID");
  return fetch_public_content(
             env.app,
             {"/v1/academy/chapters/" + std::to_string(chapter_id) + "/content", {}, std::move(locale), kChapterText})
      .then([book_id, chapter_id](Result<Json> data) -> Result<DesktopAcademyChapterContent> {
        if (!data) return std::move(data).take_error();
        // Both tests come before at(), which throws on a missing key or a value that is not an
        // object.
        if (!data->is_object() || !data->contains("chapter")) return fail(std::string(kInvalid));
        auto chapter = public_academy_chapter(data->at("chapter"));
        if (!chapter || chapter->book_id != book_id || chapter->id != chapter_id) return fail(std::string(kInvalid));
        auto content = json_text(*data, {"content"}, kMaxChapterTextChars);
        // A chapter that matches but has no usable text gets its own code, which lets a caller
        // tell it from a malformed reply. The original text is optional and does not fail the
        // call.
        if (!content) return fail("ACADEMY_CONTENT_UNAVAILABLE");
        return DesktopAcademyChapterContent{std::move(*chapter), std::move(*content),
                                            json_text(*data, {"originalContent"}, kMaxOriginalTextChars)};
      });
}

}  // namespace zuvo::academy
