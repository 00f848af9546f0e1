// libFuzzer target: the notification readers of outside input. The first
// byte picks the reader, the rest is its input:
//   0 the cursor text (with the category and flag from the second byte),
//   1 a server time, 2 a server text (raw bytes and parsed JSON),
//   3 a text the user sends, 4 one source's page as JSON.
// Whatever they accept is already clean: read again it comes out the same.
#include "messages/notifications.h"
#include "service/text_checks.h"
#include "platform/json.h"
#include "service/json_readers.h"

#include "record_fuzz_checks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zuvo;
using namespace zuvo::messages;
using namespace zuvo::service;
using namespace zuvo::fuzz;

// Trimmed, LF only, no control character but TAB and LF, within the cap.
void check_clean(const std::string& text, std::size_t cap) {
  // Validity is checked first because the walk below decodes code points from these bytes.
  require(service::is_valid_utf8(text));
  require(!text.empty() && service::code_point_count(text) <= cap);
  require(service::trim_unicode_whitespace(text) == text);
  // The loop has no step of its own: next_code_point moves i past the character it reads.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = service::next_code_point(text, i);
    require(c == U'\t' || c == U'\n' || !service::is_unicode_control(c));
  }
}

// One byte sets both filters: its remainder by 5 picks one of four sources, or no category at 4,
// and its top bit sets unread. For example 0x84 is 132, so source 2 with unread on, while 0x04
// gives no category and unread off.
void fuzz_cursor(std::uint8_t selector, std::string_view text) {
  std::optional<std::string> category;
  if (selector % 5 < 4) category = std::string(kNotificationSources[selector % 5].category);
  const bool unread = selector & 0x80;
  auto cursor = Cursor::parse(std::string(text), category, unread);
  if (!cursor) {
    // Whatever is wrong with the text, the refusal must be this one fixed error.
    require(cursor.error() == kInvalidNotificationCursor);
    return;
  }
  require(text.size() <= kMaxCursorBytes);
  // An accepted cursor must belong to the filters it was parsed with, so a cursor can't carry over
  // to another category or unread setting.
  require(cursor->category == category && cursor->unread_only == unread);
  for (const auto& [name, position] : cursor->positions) {
    require(!position.last_id || (*position.last_id >= 1 && *position.last_id <= kMaxNotificationId));
  }
  // The accepted input may be spelled differently from what text() writes, so the round trip is
  // compared from the first written form on, not with the input.
  const std::string written = cursor->text();
  auto again = Cursor::parse(written, category, unread);
  require(again.ok() && again->text() == written);
}

void fuzz_timestamp(std::string_view text) {
  auto normalized = normalized_timestamp(text);
  if (!normalized) return;
  require(service::valid_utc_timestamp(*normalized));
  // Normalising must settle after one pass: a normal time put in again comes out equal, and a
  // refusal here would fail as well.
  require(normalized_timestamp(*normalized) == normalized);
}

void fuzz_server_text(std::string_view bytes) {
  Json raw = Json::object();
  // Stored without parsing, so bytes that aren't valid UTF-8 reach notification_text too; through
  // the parser below they arrive only as JSON.
  raw["a"] = std::string(bytes);
  if (auto text = notification_text(raw, {"a"}, 64)) check_clean(*text, 64);
  if (auto parsed = platform::parse_json(bytes)) {
    if (auto text = notification_text(*parsed, {"a", "b"}, 200)) {
      const Json* field = service::json_field(*parsed, {"a", "b"});
      require(field != nullptr);
      // A text made from a JSON number is left out of the clean-text check; only other fields are
      // held to it.
      if (!field->is_number()) check_clean(*text, 200);
    }
  }
}

// The selector gives both bounds, and max is never below min: 23 gives 3 to 8, and 255 gives 3 to
// 66. A remainder of 0 makes min 0, the case where an empty text may be accepted.
void fuzz_feedback_text(std::uint8_t selector, std::string_view text) {
  const std::size_t min = selector % 4;
  const std::size_t max = min + selector / 4;
  auto cleaned = feedback_text(text, min, max);
  if (!cleaned) {
    require(cleaned.error() == kInvalidFeedbackText);
    return;
  }
  const std::size_t chars = service::code_point_count(*cleaned);
  require(chars >= min && chars <= max);
  require(cleaned->find('\r') == std::string::npos);
  // check_clean refuses an empty text, but with min 0 an empty answer is allowed, so it is skipped
  // here.
  if (!cleaned->empty()) check_clean(*cleaned, max);
  auto again = feedback_text(*cleaned, min, max);
  require(again.ok() && *again == *cleaned);
}

void fuzz_page(std::uint8_t selector, std::string_view text) {
  auto parsed = platform::parse_json(text, {.max_depth = 64, .reject_duplicate_keys = true});
  if (!parsed) return;
  const auto& source = kNotificationSources[selector % 4].category;
  // The limit runs from 1 to 50 and is never 0. Selector 255, for instance, picks source 3 and a
  // limit of 6.
  const std::uint8_t limit = static_cast<std::uint8_t>(1 + selector % 50);
  auto page = parse_page(source, *parsed, limit, std::nullopt);
  if (!page) {
    require(page.error() == kNotificationsInvalidResponse);
    return;
  }
  require(page->items.size() <= limit);
  // No cursor text means a first page; its category is the source just parsed, so the cursor and
  // the single page handed to the merge agree.
  auto cursor = Cursor::parse(std::nullopt, std::string(source), false);
  require(cursor.ok());
  std::vector<SourcePage> pages;
  pages.push_back(std::move(*page));
  auto merged = merge_pages(std::move(*cursor), std::move(pages), limit);
  // A page that parse_page accepted must also merge. Both page and cursor have been moved from by
  // now, so only merged may be read below.
  require(merged.ok());
  for (const auto& item : merged->items) {
    require(service::valid_utc_timestamp(item.created_at));
    // The uuid is the source name, a colon and the item's own id, so it tells which source an item
    // came from.
    require(item.uuid == std::string(source) + ":" + item.id);
    (void)Json(item).dump();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes are required whichever reader is picked, even though the time and server text
  // readers don't use the selector.
  if (size < 2) return 0;
  const std::uint8_t reader = data[0] % 5;
  const std::uint8_t selector = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (reader) {
    case 0:
      fuzz_cursor(selector, rest);
      break;
    case 1:
      fuzz_timestamp(rest);
      break;
    case 2:
      fuzz_server_text(rest);
      break;
    case 3:
      fuzz_feedback_text(selector, rest);
      break;
    // The remainder by 5 leaves only 4 for this branch, the page reader.
    default:
      fuzz_page(selector, rest);
      break;
  }
  return 0;
}
