// libFuzzer target: arbitrary bytes as the `data` of a report reply on a
// saved record: the life K-line mapper, the four status rules of a report
// request, the palm and face progress and the two record searches of the
// report reads. Nothing may crash, and every answer must stay within its
// rule's range.
#include "reports/report_replies.h"
#include "reports/tool_report_replies.h"

#include "record_fuzz_checks.h"

#include <cstdint>

namespace {

using namespace zuvo;
using namespace zuvo::reports;
using namespace zuvo::fuzz;

constexpr std::int64_t kRequested = 42;

void check_summary(StatusRule rule, const Json& data) {
  const auto summary = report_request_summary(rule, data, kRequested);
  if (rule == StatusRule::Tool || rule == StatusRule::PalmFace) require(summary.has_value());
  if (!summary) return;
  const auto lowest = rule == StatusRule::PalmFace || rule == StatusRule::Divination ? -2 : -1;
  const auto highest = rule == StatusRule::PalmFace ? 3 : 2;
  require(summary->status >= lowest && summary->status <= highest);
  require(rule == StatusRule::Liuyao ? summary->record_id >= 1 : summary->record_id == kRequested);
  require(optional_within(summary->estimated_end_time, kReportTimeChars));
  (void)Json(*summary).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto data = reply_of(bytes, size);
  if (!data) return 0;
  for (StatusRule rule : {StatusRule::Tool, StatusRule::PalmFace, StatusRule::Liuyao, StatusRule::Divination}) {
    check_summary(rule, *data);
  }
  if (const auto update = public_kline_report_update(*data, kRequested)) {
    require(update->status >= -1 && update->status <= 2 && update->record_id == kRequested);
    require(optional_within(update->estimated_end_time, kReportTimeChars));
    require(!update->answer_content || !update->answer_content->is_null());
    (void)Json(*update).dump();
  }
  if (const auto progress = public_biometric_progress(*data, kRequested)) {
    require(progress->status >= -2 && progress->status <= 3);
    require(progress->progress >= 0 && progress->progress <= 100);
    require(optional_within(progress->start_time, kReportTimeChars) &&
            optional_within(progress->end_time, kReportTimeChars));
    (void)Json(*progress).dump();
  }
  const Json& target = report_target(*data);
  require(&target == &*data || target.is_object());
  const Json& own = record_or_self(*data);
  require(&own == &*data || own.is_object());
  return 0;
}
