// The academy library: a keyset page of books, one book, a page of a book's
// chapters keyed by chapter number, and one chapter's text.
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

// The page's filter of the book list (an object, or an array of the four
// values in this order).
struct AcademyBooksInput {
  // Each filter is optional, so a caller can leave it out altogether, which is distinct from
  // passing an empty text or false.
  std::optional<std::string> category;
  std::optional<std::string> keyword;
  std::optional<std::int64_t> last_id;
  std::optional<bool> recommended_only;

  static std::optional<std::string> read_arg(const Json& value, AcademyBooksInput& out);
};

// The optional fields can be missing from a book and must be tested before use. The id, title and
// two flags hold a value at all times, starting from the defaults given here.
struct DesktopAcademyBook {
  std::int64_t id = 0;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> category;
  std::optional<std::string> cover_image;
  bool is_basic_knowledge = false;
  bool is_recommended = false;
  std::optional<std::uint32_t> total_chapters;
};

// A chapter carries two different numbers. The id is what get_academy_chapter_content takes, while
// chapter_number is the position that list_academy_chapters pages by, so one must not be passed
// for the other.
struct DesktopAcademyChapter {
  std::int64_t id = 0;
  std::int64_t book_id = 0;
  std::uint32_t chapter_number = 0;
  std::string chapter_name;
  std::uint8_t required_member_level = 0;
  bool file_available = false;
};

using DesktopAcademyBookPage = DesktopCursorPage<DesktopAcademyBook>;

// This page has its own type because its cursor is a chapter number and not a record id. To read
// on, pass last_chapter_number back to list_academy_chapters for the same book.
struct DesktopAcademyChapterPage {
  std::vector<DesktopAcademyChapter> items;
  bool has_more = false;
  std::optional<std::uint32_t> last_chapter_number;
  std::optional<std::uint32_t> total;
};

// The text travels with its chapter's record, so a reader gets the name and member level without a
// second call.
struct DesktopAcademyChapterContent {
  DesktopAcademyChapter chapter;
  std::string content;
  std::optional<std::string> original_content;
};

void to_json(Json& j, const DesktopAcademyBook& book);
void to_json(Json& j, const DesktopAcademyChapter& chapter);
void to_json(Json& j, const DesktopAcademyChapterPage& page);
void to_json(Json& j, const DesktopAcademyChapterContent& content);

// An empty result means that the item gave no usable record.
std::optional<DesktopAcademyBook> public_academy_book(const Json& item);
std::optional<DesktopAcademyChapter> public_academy_chapter(const Json& item);

// The input and locale are taken by value, so the call owns its copies and the caller's may go
// before the deferred result arrives.
Deferred<DesktopAcademyBookPage> list_academy_books(const shell::CommandEnv& env, AcademyBooksInput input,
                                                    std::optional<std::string> locale);
Deferred<DesktopAcademyBook> get_academy_book(const shell::CommandEnv& env, std::int64_t book_id,
                                              std::optional<std::string> locale);
Deferred<DesktopAcademyChapterPage> list_academy_chapters(const shell::CommandEnv& env, std::int64_t book_id,
                                                          std::optional<std::uint32_t> last_chapter_number,
                                                          std::optional<std::string> locale);
Deferred<DesktopAcademyChapterContent> get_academy_chapter_content(const shell::CommandEnv& env,
                                                                   std::int64_t book_id, std::int64_t chapter_id,
                                                                   std::optional<std::string> locale);

}  // namespace zuvo::academy
