// Prediction notes (断事笔记): dated readings kept on one saved chart. The
// page's inputs with their checks and request bodies, and the note and page
// records the page gets back, projected from the service's notes.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::bazi {

// Error codes of the input checks.
inline constexpr std::string_view kInvalidNoteBaziId = "INVALID_PREDICTION_NOTE_BAZI_ID";
inline constexpr std::string_view kInvalidNoteGanzhi = "INVALID_PREDICTION_NOTE_GANZHI";
inline constexpr std::string_view kInvalidNoteDateRange = "INVALID_PREDICTION_NOTE_DATE_RANGE";
inline constexpr std::string_view kNoteContentRequired = "PREDICTION_NOTE_CONTENT_REQUIRED";
inline constexpr std::string_view kInvalidNoteContent = "INVALID_PREDICTION_NOTE_CONTENT";
inline constexpr std::string_view kInvalidNoteJudgment = "INVALID_PREDICTION_NOTE_JUDGMENT";

struct BaziPredictionNoteCreateInput {
  std::int64_t bazi_id = 0;
  std::optional<std::string> dayun;
  std::string end_date;
  std::optional<std::string> feedback_content;
  std::optional<std::int8_t> feedback_judgment;
  std::optional<std::string> liunian;
  std::optional<std::string> liuri;
  std::optional<std::string> liuyue;
  std::string prediction_content;
  std::int8_t prediction_judgment = 0;
  std::string start_date;

  static std::optional<std::string> read_arg(const Json& value, BaziPredictionNoteCreateInput& out);
};

struct BaziPredictionNoteUpdateInput {
  std::optional<std::string> feedback_content;
  std::optional<std::int8_t> feedback_judgment;
  std::string prediction_content;
  std::int8_t prediction_judgment = 0;

  static std::optional<std::string> read_arg(const Json& value, BaziPredictionNoteUpdateInput& out);
};

// Request bodies: the keys in alphabetical order, absent ones left out.
Json prediction_note_create_payload(const BaziPredictionNoteCreateInput& input);
Json prediction_note_update_payload(const BaziPredictionNoteUpdateInput& input);

// Trimmed text of at most 4000 characters with no control character but TAB
// and LF. Blank: "PREDICTION_NOTE_CONTENT_REQUIRED" when required, else
// nothing; too long or a refused character: "INVALID_PREDICTION_NOTE_CONTENT".
Result<std::optional<std::string>> normalized_prediction_content(std::string_view text, bool required);

// One stem-branch pair, trimmed; absent or blank gives nothing, anything else
// but a stem followed by a branch "INVALID_PREDICTION_NOTE_GANZHI".
Result<std::optional<std::string>> normalized_prediction_ganzhi(const std::optional<std::string>& text);

// The checks in their order; the first failure's code.
Result<BaziPredictionNoteCreateInput> normalized_bazi_prediction_note_create(BaziPredictionNoteCreateInput input);
Result<BaziPredictionNoteUpdateInput> normalized_bazi_prediction_note_update(BaziPredictionNoteUpdateInput input);

// One note as the page sees it; all 14 keys written, absent ones as null.
struct DesktopBaziPredictionNote {
  std::int64_t bazi_id = 0;
  std::optional<std::string> created_at;
  std::optional<std::string> dayun;
  std::string end_date;
  std::optional<std::string> feedback_content;
  std::optional<std::int8_t> feedback_judgment;  // null exactly when there is no feedback text
  std::int64_t id = 0;
  std::optional<std::string> liunian;
  std::optional<std::string> liuri;
  std::optional<std::string> liuyue;
  std::string prediction_content;
  std::int8_t prediction_judgment = 0;
  std::string start_date;
  std::optional<std::string> updated_at;
};

struct DesktopBaziPredictionNotePage {
  bool has_more = false;
  std::vector<DesktopBaziPredictionNote> items;
  std::optional<std::int64_t> last_id;  // the next cursor
  std::uint32_t limit = 1;
  std::uint64_t total = 0;
};

void to_json(Json& j, const DesktopBaziPredictionNote& note);
void to_json(Json& j, const DesktopBaziPredictionNotePage& page);

// Server side: a date key from the first ten bytes of a text under one of
// `aliases`; a stem-branch pair under `key`; a whole note, or nothing when
// the note must be dropped.
std::optional<std::string> public_prediction_date(const Json& object, std::initializer_list<std::string_view> aliases);
std::optional<std::string> public_prediction_ganzhi(const Json& object, std::string_view key);
std::optional<DesktopBaziPredictionNote> public_bazi_prediction_note(const Json& value);

}  // namespace zuvo::bazi
