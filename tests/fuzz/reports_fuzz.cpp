// libFuzzer target: arbitrary bytes through the chart report readers. As JSON:
// the progress mapping, the request summary, both report mappers, a result's
// assembly, the lists with the page rule, the palace reading and the page's
// request inputs with their checks. As text: the date, date-time,
// stem-branch, index and palace rules. The report chat: its session, message
// and quota readers, the four replies and the page's chat inputs. Nothing may
// crash, and every answer must stay within its limits.
#include "reports/bazi_report_input.h"
#include "reports/chart_reports.h"
#include "reports/report_chat.h"
#include "reports/report_replies.h"
#include "reports/ziwei_report_input.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/args.h"

#include "record_fuzz_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::reports;
using namespace zuvo::fuzz;

// The bazi flag picks the family whose rules apply: the accepted report types, a top status of 3
// or 2, and an index of at most 64 or 32 characters. An absent optional text passes, but a present
// one that is empty or untrimmed does not.
void check_summary(const ChartReportSummary& s, bool bazi) {
  require(s.id >= 1 && s.bazi_id >= 0);
  require(bazi ? is_bazi_report_type(s.report_type) : is_ziwei_report_type(s.report_type));
  require(s.status >= -1 && s.status <= (bazi ? 3 : 2));
  require(!s.report_index.empty() && service::code_point_count(s.report_index) <= (bazi ? 64u : 32u));
  // An implication written as alternatives: a bazi summary of type kLiuriAnalysis must have
  // bazi_id 0, while summaries of other types pass with any id that got through the first check.
  require(!bazi || s.report_type != kLiuriAnalysis || s.bazi_id == 0);
  require(optional_within(s.bazi_name, 120) && optional_within(s.title, 200));
  require(optional_within(s.created_at, 128) && optional_within(s.estimated_end_time, 128));
  (void)Json(s).dump();
}

void check_page(const ChartReportPage& page, bool bazi, std::uint32_t max_limit) {
  // The limit is held to the family's maximum and not to the size that was asked, so a reader may
  // lower a request but may not exceed the maximum.
  require(page.limit >= 1 && page.limit <= max_limit && page.page >= 1);
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    check_summary(page.items[i], bazi);
    // Ids must not rise from one item to the next. Equal neighbours pass, so this does not prove
    // that ids are unique.
    if (i > 0) require(page.items[i - 1].id >= page.items[i].id);
  }
  (void)Json(page).dump();
}

void check_chat_session(const DesktopReportChatSession& s) {
  require(s.id >= 1 && s.ref_id >= 1 && is_connected_report_type(s.ref_type));
  require(optional_within(s.title, kReportChatTitleChars));
}

void check_chat_message(const DesktopReportChatMessage& m) {
  require(m.id >= 1 && (m.role == "user" || m.role == "assistant"));
  require(text_within(m.content, kReportChatMessageChars) && optional_within(m.created_at, kReportTimeChars));
}

void check_chat_quota(const DesktopReportChatQuota& q) {
  // The counters are unsigned, so an upper bound is enough here; the credits below are doubles and
  // need both ends.
  for (std::uint64_t counter : {q.authorized_remaining, q.authorized_total, q.free_limit, q.free_remaining, q.free_used,
                                q.hard_cap_remaining, q.paid_used}) {
    require(counter <= kReportChatCounterCap);
  }
  // An absent credit_spent counts as 0 and passes. A NaN fails both comparisons, so it aborts just
  // as a negative amount does.
  for (double credits : {q.balance, q.base_price, q.credit_spent.value_or(0)}) {
    require(credits >= 0 && credits <= kReportChatCreditCap);
  }
  require(q.member_level >= 0 && q.member_level <= 100 && optional_within(q.reset_at, kReportTimeChars));
  (void)Json(q).dump();
}

// One value goes to every chat reader, whatever shape it has. A reader may refuse it by answering
// nothing; the rules bind only what it does answer.
void check_chat(const Json& value) {
  if (auto s = public_report_chat_session(value, std::nullopt, std::nullopt)) check_chat_session(*s);
  // The same value is read again with a type and an id supplied by the caller. The session must
  // keep the same rules as without them.
  if (auto s = public_report_chat_session(value, "najia_liuyao", 9)) check_chat_session(*s);
  if (auto m = public_report_chat_message(value)) check_chat_message(*m);
  if (auto q = report_chat_authorized_quota(value)) check_chat_quota(*q);

  const CreateReportChatSessionInput request{7, "bazi_analysis", "标题"};
  if (auto start = report_chat_start(value, request)) {
    check_chat_quota(start->quota);
    check_chat_session(start->session);
    // check_chat_session lets a title be absent, but a started session must have one; the request
    // above supplies a title that is not empty.
    require(start->session.title.has_value());
    (void)Json(*start).dump();
  }
  if (auto page = report_chat_message_page(value)) {
    check_chat_session(page->session);
    for (const auto& m : page->items) check_chat_message(m);
    (void)Json(*page).dump();
  }
  if (auto reply = report_chat_reply(value)) {
    check_chat_message(reply->user_message);
    check_chat_message(reply->assistant_message);
    check_chat_quota(reply->quota);
    (void)Json(*reply).dump();
  }

  CreateReportChatSessionInput create;
  // The body runs when read has nothing to report, so the normaliser sees an input only after its
  // arguments were accepted.
  if (!shell::ArgReader<CreateReportChatSessionInput>::read(value, create)) {
    if (auto cleaned = normalized_report_chat_session_input(create)) {
      require(cleaned->ref_id >= 1 && is_connected_report_type(cleaned->ref_type));
      require(text_within(cleaned->title, kReportChatTitleChars) && !service::contains_control_character(cleaned->title));
      (void)platform::sorted_json_text(report_chat_session_payload(*cleaned));
    }
  }
  SendReportChatMessageInput send;
  if (!shell::ArgReader<SendReportChatMessageInput>::read(value, send)) {
    if (auto cleaned = normalized_report_chat_message_input(send)) {
      require(cleaned->session_id >= 1 && text_within(cleaned->content, kReportChatContentChars));
      // size() counts bytes, so the message id must have 8 to 80 of them, and its characters must
      // pass the identifier rule too.
      require(cleaned->client_msg_id.size() >= 8 && cleaned->client_msg_id.size() <= 80 &&
              service::valid_identifier_chars(cleaned->client_msg_id));
      (void)platform::sorted_json_text(report_chat_message_payload(*cleaned));
    }
  }
}

void check_json(const Json& value) {
  check_chat(value);

  const DesktopZiweiReportProgress progress = public_report_progress(value);
  // Progress comes back as a plain value and not as an optional, so JSON that holds no progress at
  // all must still give numbers in range.
  require(progress.progress_percentage <= 100 && progress.status >= -1 && progress.status <= 2);
  require(optional_within(progress.estimated_end_time, kReportTimeChars));
  (void)Json(progress).dump();

  if (auto summary = generate_report_summary(value)) require(summary->report_id >= 1);

  // The reader runs without a fallback type and with one. Chart id 7 is passed both times, and
  // check_summary would abort if it ended up in a kLiuriAnalysis summary.
  for (std::optional<std::string_view> fallback : {std::optional<std::string_view>(), {"liuri_analysis"}}) {
    if (auto s = public_bazi_report(value, 7, fallback)) check_summary(*s, true);
  }
  if (auto s = public_ziwei_report(value, "ziwei_analysis")) check_summary(*s, false);
  if (auto d = chart_report_detail(value, [](const Json& r) { return public_bazi_report(r, 0, "bazi_analysis"); })) {
    check_summary(d->summary, true);
    (void)Json(*d).dump();
  }

  // Chart 0 may list kLiuriAnalysis reports; for chart 3 they must have been left out. The
  // newest-first order holds for both.
  for (std::int64_t chart : {0, 3}) {
    const auto items = bazi_chart_reports(value, chart);
    for (std::size_t i = 0; i < items.size(); ++i) {
      check_summary(items[i], true);
      require(chart == 0 || items[i].report_type != kLiuriAnalysis);
      if (i > 0) require(items[i - 1].id >= items[i].id);
    }
  }
  const ChartReportPage bazi_page = bazi_report_page(value, "dayun_analysis", 2, 30);
  // The page is stricter than a single summary: check_summary allows a bazi status from -1 to 3,
  // but a listed report must have 1 or 2.
  for (const auto& s : bazi_page.items) require(s.status == 1 || s.status == 2);
  check_page(bazi_page, true, kMaxBaziReportPageSize);
  check_page(ziwei_report_page(value, "ziwei_analysis", 1, 100), false, kMaxZiweiReportPageSize);

  // The limit counts code points, so a text in a multi-byte script may take up more than 200'000
  // bytes.
  if (auto reading = ziwei_palace_reading_text(value)) require(optional_within(reading, 200'000));

  // The page's request inputs, as the dispatcher would read them.
  BaziGenerateReportInput report;
  if (!shell::ArgReader<BaziGenerateReportInput>::read(value, report)) {
    if (auto cleaned = normalized_bazi_generate_input(report)) {
      require(cleaned->bazi_id >= 0);
      (void)platform::sorted_json_text(bazi_generate_report_payload(*cleaned));
    }
  }
  BaziGenerateDailyReportInput daily;
  if (!shell::ArgReader<BaziGenerateDailyReportInput>::read(value, daily)) {
    if (auto cleaned = normalized_bazi_generate_daily_input(daily)) {
      (void)platform::sorted_json_text(bazi_generate_daily_report_payload(*cleaned));
    }
  }
  ZiweiGenerateReportInput ziwei;
  if (!shell::ArgReader<ZiweiGenerateReportInput>::read(value, ziwei)) {
    if (auto cleaned = normalized_ziwei_generate_input(ziwei)) {
      // Exactly one source of the chart must remain. An id of 0 with birth info passes, and so
      // does an id of 5 without it; both together or neither abort.
      require(cleaned->bazi_id >= 0 && (cleaned->bazi_id == 0) == cleaned->birth_info.has_value());
      (void)platform::sorted_json_text(ziwei_generate_report_payload(*cleaned));
    }
  }
  ZiweiPalaceReadingInput palace;
  if (!shell::ArgReader<ZiweiPalaceReadingInput>::read(value, palace)) {
    if (auto cleaned = normalized_ziwei_palace_input(palace)) {
      // A cleaned palace must be accepted by its own normaliser again, so cleaning cannot yield a
      // name that the rule refuses.
      require(normalized_ziwei_palace(cleaned->palace).ok());
      (void)platform::sorted_json_text(ziwei_palace_reading_payload(*cleaned));
    }
  }
}

// The caller passes only valid UTF-8, so what these rules do with broken sequences is not
// exercised here.
void check_text(std::string_view text) {
  if (auto date = normalized_bazi_report_date(text)) {
    require(date->size() <= 10);
    // Normalising twice must change nothing: the second pass has to accept the first result and
    // return it as it was.
    auto again = normalized_bazi_report_date(*date);
    require(again.ok() && *again == *date);
  }
  if (auto date_time = normalized_bazi_report_date_time(text)) {
    // Unlike the date, which may be shorter than its 10 bytes, a date-time has one exact length,
    // that of a text such as 2024-05-03 10:00:00.
    require(date_time->size() == 19);
    auto again = normalized_bazi_report_date_time(*date_time);
    require(again.ok() && *again == *date_time);
  }
  // The size is in bytes: two characters of three UTF-8 bytes each make 6.
  if (auto pair = normalized_bazi_report_ganzhi(text)) require(pair->size() == 6);
  for (std::string_view type : {kZiweiAnalysis, kZiweiDayunAnalysis, kZiweiLiunianAnalysis, kZiweiLiuyueAnalysis}) {
    if (valid_ziwei_report_index(type, text)) {
      // Whatever the type, an accepted index is not empty and consists of digits, plus and minus
      // signs.
      require(!text.empty() && text.find_first_not_of("0123456789+-") == std::string_view::npos);
    }
  }
  if (auto palace = normalized_ziwei_palace(text)) require(palace->size() == 6);
  if (auto type = normalized_ziwei_report_type(text)) require(is_ziwei_report_type(*type));
  if (auto value = plus_decimal(text, 255)) require(*value <= 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The page's and the service's texts are always UTF-8.
  if (service::is_valid_utf8(text)) check_text(text);
  // The two paths are not exclusive: an input such as 2024 is valid UTF-8 and also valid JSON, so
  // it goes through both.
  if (auto value = service::parse_service_json(text)) check_json(*value);
  return 0;
}
