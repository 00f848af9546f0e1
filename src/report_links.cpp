// Links the report reads to the record projections of the tool hub and the
// divination workspace. Like the generated command registry, this is where
// the application is put together, so it alone sees both sides; the
// subsystems themselves never include one another.
#include "divination/qimen_record.h"
#include "reports/report_sources.h"
#include "tools/biometric_record.h"
#include "tools/dream_record.h"
#include "tools/haoma_record.h"
#include "tools/hehun_record.h"
#include "tools/hehuo_record.h"
#include "tools/qiming_record.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"

namespace zuvo::reports {

namespace {

// A typed projection answered as the JSON the page receives.
template <auto Project>
std::optional<Json> as_json(const Json& record, bool include_content) {
  auto projected = Project(record, include_content);
  if (!projected) return std::nullopt;
  return Json(*projected);
}

std::optional<Json> bounded_field(const Json& item, service::Aliases keys, bool include) {
  return tools::bounded_qiming_field(item, keys, include);
}

}  // namespace

const ReportProjections& report_projections() {
  static const ReportProjections projections{
      .dream = &as_json<&tools::public_dream_record>,
      .haoma = &as_json<&tools::public_haoma_record>,
      .hehun = &as_json<&tools::public_hehun_record>,
      .hehuo = &as_json<&tools::public_hehuo_record>,
      .qiming = &as_json<&tools::public_qiming_record>,
      .taohua = &as_json<&tools::public_taohua_record>,
      .qimen = &as_json<&divination::public_qimen_record>,
      .biometric = &as_json<&tools::public_biometric_record>,
      .bounded_field = &bounded_field,
  };
  return projections;
}

}  // namespace zuvo::reports
