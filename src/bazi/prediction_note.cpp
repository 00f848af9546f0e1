/*
 * Cleans the page's note inputs before they are sent and projects the service's notes on the way
 * back. Page input passes from read_arg through the normalized_ functions to the payload builders,
 * which check nothing themselves and so must be given cleaned input. On that path the first
 * failure ends the work with an error code. Service notes go the other way:
 * public_bazi_prediction_note reads the fields, reusing the same date and stem-branch checks, and
 * to_json writes the result for the page. There a bad optional field is emptied or defaulted,
 * while a bad id or date drops the whole note.
 */
#include "bazi/prediction_note.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::bazi {

using namespace service;

namespace {

// Compared with a count of code points, not bytes: 4000 three-byte characters pass although they
// fill 12000 bytes. The same number is given to json_text for texts from the service.
constexpr std::size_t kMaxContentChars = 4000;
constexpr std::size_t kMaxServerDateChars = 128;
constexpr std::size_t kMaxServerGanzhiChars = 10;
constexpr std::size_t kMaxServerTimeChars = 128;
// Counted in bytes, since public_prediction_date uses it with size(), as an index and as the
// length of its cut.
constexpr std::size_t kDateKeyBytes = 10;

// Takes 64 bits so that a service value is checked before it is narrowed: 257 is refused here,
// whereas a cast to int8_t first would turn it into 1.
bool valid_judgment(std::int64_t judgment) {
  return judgment >= -1 && judgment <= 1;
}

// The optional members that both inputs share, cleaned in their order:
// prediction text and judgment, then the feedback text and its judgment.
template <class Input>
std::optional<Error> clean_texts_and_judgments(Input& in) {
  // Passing true makes blank text an error, so a success holds a value and the double dereference
  // below has something to read.
  auto prediction = normalized_prediction_content(in.prediction_content, true);
  if (!prediction) return std::move(prediction).take_error();
  in.prediction_content = std::move(**prediction);
  if (!valid_judgment(in.prediction_judgment)) return fail(std::string(kInvalidNoteJudgment));
  // A judgment without feedback text is discarded before its range is looked at, so a judgment of
  // 5 with no text is not an error.
  if (!in.feedback_content) {
    in.feedback_judgment.reset();
    return std::nullopt;
  }
  auto feedback = normalized_prediction_content(*in.feedback_content, false);
  if (!feedback) return std::move(feedback).take_error();
  in.feedback_content = std::move(*feedback);
  // Feedback of nothing but whitespace has been cleaned to nothing by now and is treated as if it
  // had been left out.
  if (!in.feedback_content) {
    in.feedback_judgment.reset();
    return std::nullopt;
  }
  if (in.feedback_judgment && !valid_judgment(*in.feedback_judgment)) return fail(std::string(kInvalidNoteJudgment));
  return std::nullopt;
}

// For request bodies: an absent value leaves its key out, while or_null below gives the page a
// null.
template <class T>
void put_present(Json& body, const char* key, const std::optional<T>& value) {
  if (value) body[key] = *value;
}

template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// -1, 0 or 1 from the service, else 0.
std::int8_t public_judgment(const Json& object, std::initializer_list<std::string_view> aliases) {
  const auto judgment = json_i64(object, aliases);
  return judgment && valid_judgment(*judgment) ? static_cast<std::int8_t>(*judgment) : std::int8_t{0};
}

}  // namespace

// Fills a local copy and hands it over only when finish() reports no error, so a refused argument
// leaves `out` as it was. An empty return means success. Ranges and texts are checked later, in
// normalized_bazi_prediction_note_create.
std::optional<std::string> BaziPredictionNoteCreateInput::read_arg(const Json& value,
                                                                   BaziPredictionNoteCreateInput& out) {
  BaziPredictionNoteCreateInput read;
  auto error = shell::RecordArgs(value, "BaziPredictionNoteCreateInput")
                   .required("baziId", read.bazi_id)
                   .optional("dayun", read.dayun)
                   .required("endDate", read.end_date)
                   .optional("feedbackContent", read.feedback_content)
                   .optional("feedbackJudgment", read.feedback_judgment)
                   .optional("liunian", read.liunian)
                   .optional("liuri", read.liuri)
                   .optional("liuyue", read.liuyue)
                   .required("predictionContent", read.prediction_content)
                   .required("predictionJudgment", read.prediction_judgment)
                   .required("startDate", read.start_date)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Works like the create reader. It does not read the chart, the dates or the stem-branch pairs, so
// an update carries no new values for them.
std::optional<std::string> BaziPredictionNoteUpdateInput::read_arg(const Json& value,
                                                                   BaziPredictionNoteUpdateInput& out) {
  BaziPredictionNoteUpdateInput read;
  auto error = shell::RecordArgs(value, "BaziPredictionNoteUpdateInput")
                   .optional("feedbackContent", read.feedback_content)
                   .optional("feedbackJudgment", read.feedback_judgment)
                   .required("predictionContent", read.prediction_content)
                   .required("predictionJudgment", read.prediction_judgment)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

Json prediction_note_create_payload(const BaziPredictionNoteCreateInput& in) {
  Json body = Json::object();
  body["baziId"] = in.bazi_id;
  put_present(body, "dayun", in.dayun);
  body["endDate"] = in.end_date;
  put_present(body, "feedbackContent", in.feedback_content);
  put_present(body, "feedbackJudgment", in.feedback_judgment);
  put_present(body, "liunian", in.liunian);
  put_present(body, "liuri", in.liuri);
  put_present(body, "liuyue", in.liuyue);
  body["predictionContent"] = in.prediction_content;
  body["predictionJudgment"] = in.prediction_judgment;
  body["startDate"] = in.start_date;
  return body;
}

// After normalization a body without feedbackContent has no feedbackJudgment either, because the
// cleaning resets the two together.
Json prediction_note_update_payload(const BaziPredictionNoteUpdateInput& in) {
  Json body = Json::object();
  put_present(body, "feedbackContent", in.feedback_content);
  put_present(body, "feedbackJudgment", in.feedback_judgment);
  body["predictionContent"] = in.prediction_content;
  body["predictionJudgment"] = in.prediction_judgment;
  return body;
}

// A success has two forms: an empty optional for blank text that is allowed, else the trimmed
// text. Trimming comes first, so 4000 characters with a space at each end still pass.
Result<std::optional<std::string>> normalized_prediction_content(std::string_view text, bool required) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (trimmed.empty()) {
    if (required) return fail(std::string(kNoteContentRequired));
    return std::optional<std::string>();
  }
  if (code_point_count(trimmed) > kMaxContentChars || contains_control_character_except_tab_lf(trimmed)) {
    return fail(std::string(kInvalidNoteContent));
  }
  // `trimmed` is a view into the caller's text, so it is copied into a string that the result
  // owns.
  return std::optional<std::string>(trimmed);
}

Result<std::optional<std::string>> normalized_prediction_ganzhi(const std::optional<std::string>& text) {
  if (!text) return std::optional<std::string>();
  const std::string_view trimmed = trim_unicode_whitespace(*text);
  if (trimmed.empty()) return std::optional<std::string>();
  if (!is_stem_branch_pair(trimmed)) return fail(std::string(kInvalidNoteGanzhi));
  return std::optional<std::string>(trimmed);
}

// Works on its own copy and writes each cleaned value back into it. The order of the checks
// decides which code an input with several faults gets: chart id, the four pairs, the dates, their
// range, then texts and judgments. Chart id 0 passes.
Result<BaziPredictionNoteCreateInput> normalized_bazi_prediction_note_create(BaziPredictionNoteCreateInput in) {
  if (in.bazi_id < 0) return fail(std::string(kInvalidNoteBaziId));
  // A blank pair becomes absent here, and its key then drops out of the payload.
  for (std::optional<std::string>* pair : {&in.dayun, &in.liunian, &in.liuyue, &in.liuri}) {
    auto cleaned = normalized_prediction_ganzhi(*pair);
    if (!cleaned) return std::move(cleaned).take_error();
    *pair = std::move(*cleaned);
  }
  for (std::string* date : {&in.start_date, &in.end_date}) {
    auto cleaned = normalized_prediction_date(*date);
    if (!cleaned) return std::move(cleaned).take_error();
    *date = std::move(*cleaned);
  }
  // A plain string comparison, so it has to wait until both dates are normalized. Equal dates
  // pass, which allows a range of a single day.
  if (in.start_date > in.end_date) return fail(std::string(kInvalidNoteDateRange));
  if (auto error = clean_texts_and_judgments(in)) return std::move(*error);
  return in;
}

Result<BaziPredictionNoteUpdateInput> normalized_bazi_prediction_note_update(BaziPredictionNoteUpdateInput in) {
  if (auto error = clean_texts_and_judgments(in)) return std::move(*error);
  return in;
}

void to_json(Json& j, const DesktopBaziPredictionNote& note) {
  j = Json::object();
  j["baziId"] = note.bazi_id;
  j["createdAt"] = or_null(note.created_at);
  j["dayun"] = or_null(note.dayun);
  j["endDate"] = note.end_date;
  j["feedbackContent"] = or_null(note.feedback_content);
  j["feedbackJudgment"] = or_null(note.feedback_judgment);
  j["id"] = note.id;
  j["liunian"] = or_null(note.liunian);
  j["liuri"] = or_null(note.liuri);
  j["liuyue"] = or_null(note.liuyue);
  j["predictionContent"] = note.prediction_content;
  j["predictionJudgment"] = note.prediction_judgment;
  j["startDate"] = note.start_date;
  j["updatedAt"] = or_null(note.updated_at);
}

void to_json(Json& j, const DesktopBaziPredictionNotePage& page) {
  j = Json::object();
  j["hasMore"] = page.has_more;
  j["items"] = page.items;
  j["lastId"] = or_null(page.last_id);
  j["limit"] = page.limit;
  j["total"] = page.total;
}

// Shortens a longer service text to its date: of 20 bytes, bytes 0 to 9 are checked and the rest
// is ignored. Fewer than ten bytes give nothing.
std::optional<std::string> public_prediction_date(const Json& object, std::initializer_list<std::string_view> aliases) {
  auto text = json_text(object, aliases, kMaxServerDateChars);
  if (!text || text->size() < kDateKeyBytes) return std::nullopt;
  // A cut inside a character cannot be a date key.
  if (text->size() > kDateKeyBytes && (static_cast<unsigned char>((*text)[kDateKeyBytes]) & 0xC0) == 0x80) {
    // Nine ASCII bytes followed by a three-byte character put a continuation byte at index 10, and
    // the cut would split that character.
    return std::nullopt;
  }
  auto date = normalized_prediction_date(std::string_view(*text).substr(0, kDateKeyBytes));
  if (!date) return std::nullopt;
  return std::move(*date);
}

// A malformed pair gives nothing instead of an error, so the note is kept with that one field
// null.
std::optional<std::string> public_prediction_ganzhi(const Json& object, std::string_view key) {
  auto text = json_text(object, {key}, kMaxServerGanzhiChars);
  if (!text) return std::nullopt;
  auto pair = normalized_prediction_ganzhi(text);
  if (!pair) return std::nullopt;
  return std::move(*pair);
}

std::optional<DesktopBaziPredictionNote> public_bazi_prediction_note(const Json& value) {
  DesktopBaziPredictionNote note;
  const auto id = json_i64(value, {"id"});
  const auto bazi_id = json_i64(value, {"baziId", "bazi_id"});
  // An id below 1 could not be used to update or delete the note, as those commands refuse it.
  // Chart id 0 is accepted, as it is on create.
  if (!id || !bazi_id || *id < 1 || *bazi_id < 0) return std::nullopt;
  note.id = *id;
  note.bazi_id = *bazi_id;
  auto start = public_prediction_date(value, {"startDate", "start_date"});
  if (!start) return std::nullopt;
  auto end = public_prediction_date(value, {"endDate", "end_date"});
  if (!end || *start > *end) return std::nullopt;
  note.start_date = std::move(*start);
  note.end_date = std::move(*end);

  note.feedback_content = json_text(value, {"feedbackContent", "feedback_content"}, kMaxContentChars);
  // Read only beside feedback text, which keeps the judgment null when there is none. With text, a
  // missing or out-of-range judgment becomes 0.
  if (note.feedback_content) note.feedback_judgment = public_judgment(value, {"feedbackJudgment", "feedback_judgment"});
  note.created_at = json_text(value, {"createdAt", "created_at"}, kMaxServerTimeChars);
  note.dayun = public_prediction_ganzhi(value, "dayun");
  note.liunian = public_prediction_ganzhi(value, "liunian");
  note.liuri = public_prediction_ganzhi(value, "liuri");
  note.liuyue = public_prediction_ganzhi(value, "liuyue");
  // Missing prediction text becomes an empty string and does not drop the note.
  note.prediction_content =
      json_text(value, {"predictionContent", "prediction_content"}, kMaxContentChars).value_or(std::string());
  note.prediction_judgment = public_judgment(value, {"predictionJudgment", "prediction_judgment"});
  note.updated_at = json_text(value, {"updatedAt", "updated_at"}, kMaxServerTimeChars);
  return note;
}

}  // namespace zuvo::bazi
