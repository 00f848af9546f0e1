// The service's place directory for birthplaces outside mainland China:
// list_region_countries, list_region_cities and search_region_cities. The
// directory is public: these requests never carry the session token and never
// touch the session. Replies are bare JSON arrays read strictly (one value of
// a wrong type makes the whole reply unrecognised), then filtered leniently
// (an element that fails the filter is dropped).
#pragma once

#include "calendar/region_replies.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::calendar {

// The city request of both city commands, on a checked code and query.
Deferred<std::vector<DesktopRegionCity>> request_region_cities(const shell::AppHandle& app,
                                                               const std::string& country_code,
                                                               const std::optional<std::string>& query,
                                                               const std::string& locale);

// The commands (arguments in the table's order).
Deferred<std::vector<DesktopRegionCountry>> list_region_countries(const shell::CommandEnv& env,
                                                                  std::optional<std::string> locale);
Deferred<std::vector<DesktopRegionCity>> list_region_cities(const shell::CommandEnv& env, std::string country_code,
                                                            std::optional<std::string> locale);
Deferred<std::vector<DesktopRegionCity>> search_region_cities(const shell::CommandEnv& env, std::string country_code,
                                                              std::string query, std::optional<std::string> locale);

}  // namespace zuvo::calendar
