// libFuzzer target: arbitrary bytes as the content of "daily-hexagram.json",
// and as the analysis reply's data. What the file reader answers is already
// normal (normalising again changes nothing), holds six yin or yang lines and
// version 1, and reads back the same once written; the analysis names a
// hexagram of 1 to 64.
#include "divination/daily_hexagram.h"
#include "platform/json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo;
  using namespace zuvo::divination;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto state = daily_hexagram_state_from_content(text)) {
    if (text.size() > kDailyHexagramMaxBytes) std::abort();
    if (state->version != kDailyHexagramVersion || state->lines.size() != 6) std::abort();
    for (const auto& line : state->lines) {
      if (line != "yin" && line != "yang") std::abort();
    }
    auto again = normalize_daily_hexagram_state(*state);
    if (!again || *again != *state) std::abort();
    // Written, it reads back the same (the written form may pass the cap:
    // the file could leave out the account keys that it writes as null).
    if (const auto written = serialize_daily_hexagram_state(*state)) {
      const auto back = daily_hexagram_state_from_content(*written);
      if (!back || *back != *state) std::abort();
    }
  }

  if (const auto parsed = platform::parse_json(text, {.max_depth = 64, .reject_duplicate_keys = true})) {
    if (const auto analysis = public_daily_hexagram_analysis(*parsed)) {
      if (analysis->hexagram_number < 1 || analysis->hexagram_number > 64) std::abort();
      (void)Json(*analysis).dump();
    }
  }
  return 0;
}
