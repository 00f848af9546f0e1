// runtime_info: which build the page runs in.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <string>

namespace zuvo::shell {

struct RuntimeInfo {
  std::string api_origin;
  std::string distribution_channel;
  std::string name;
  std::string platform;
  std::string version;
};

void to_json(Json& j, const RuntimeInfo& info);

Result<RuntimeInfo> runtime_info(const CommandEnv& env);

}  // namespace zuvo::shell
