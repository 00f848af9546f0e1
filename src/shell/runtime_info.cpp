#include "shell/runtime_info.h"

#include "shell/config.h"
#include "shell/semver.h"

namespace zuvo::shell {

void to_json(Json& j, const RuntimeInfo& info) {
  // Member by member into room made once: a braced list builds and copies a
  // temporary for every pair, several times the work of the answer itself.
  Json::object_t members;
  members.reserve(5);
  members.emplace_back("apiOrigin", info.api_origin);
  members.emplace_back("distributionChannel", info.distribution_channel);
  members.emplace_back("name", info.name);
  members.emplace_back("platform", info.platform);
  members.emplace_back("version", info.version);
  j = Json(std::move(members));
}

Result<RuntimeInfo> runtime_info(const CommandEnv& env) {
  // The version constant is checked when the context is built, so it parses here; once.
  static const std::string version = [] {
    const auto parsed = SemanticVersion::parse(config::kVersionText);
    return parsed ? parsed->to_string() : std::string(config::kVersionText);
  }();
  return RuntimeInfo{env.app.api_origin, std::string(config::kDistributionChannel),
                     std::string(config::kProductName), std::string(config::kPlatform), version};
}

}  // namespace zuvo::shell
