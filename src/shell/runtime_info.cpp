#include "shell/runtime_info.h"

#include "shell/config.h"
#include "shell/semver.h"

namespace zuvo::shell {

void to_json(Json& j, const RuntimeInfo& info) {
  j = Json{{"apiOrigin", info.api_origin},
           {"distributionChannel", info.distribution_channel},
           {"name", info.name},
           {"platform", info.platform},
           {"version", info.version}};
}

Result<RuntimeInfo> runtime_info(const CommandEnv& env) {
  // The version constant is checked when the context is built, so it parses here.
  const auto version = SemanticVersion::parse(config::kVersionText);
  return RuntimeInfo{env.app.api_origin, std::string(config::kDistributionChannel),
                     std::string(config::kProductName), std::string(config::kPlatform),
                     version ? version->to_string() : std::string(config::kVersionText)};
}

}  // namespace zuvo::shell
