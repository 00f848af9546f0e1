// libFuzzer target: arbitrary bytes as the content of "almanac.json". The
// reader never fails; what it answers is already clean (cleaning it again
// changes nothing), within the caps, and survives being written and read back.
#include "calendar/almanac_state.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo::calendar;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const DesktopAlmanacState state = desktop_almanac_state_from_content(text);
  if (state.version != kAlmanacVersion) std::abort();
  if (state.favorites.size() > kMaxAlmanacFavorites) std::abort();
  std::array<std::size_t, 2> per_type{};
  for (const auto& q : state.recent_queries) {
    if (q.type > 1 || ++per_type[q.type] > kMaxAlmanacQueriesPerType) std::abort();
  }
  if (normalize_almanac_state(state) != state) std::abort();

  const auto written = serialize_desktop_almanac_state(state);
  if (!written) std::abort();  // everything read is UTF-8
  if (parse_desktop_almanac_state(*written) != state) std::abort();

  // What the strict reader accepts, the clean-up takes without surprises.
  if (const auto parsed = parse_desktop_almanac_state(text)) {
    if (text.size() <= kAlmanacMaxBytes && normalize_almanac_state(*parsed) != state) std::abort();
  }
  return 0;
}
