// What the academy and news command tests share: the loopback fake service,
// a command environment aimed at it, the service's envelope around a payload
// and a command's answer as the page sees it.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/config.h"
#include "shell/deferred.h"
#include "shell/managed_states.h"
#include "shell/platform_services.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace zuvo::academy::academy_test {

class AcademyTest : public ::testing::Test {
 protected:
  // Every reply of `path` is a success envelope around `data`.
  void serve(const std::string& path, const Json& data) {
    fake_.on("GET", path, test::FakeReply::json(200, Json{{"error", 0}, {"data", data}}.dump()));
  }
  // The one request that reached the service, as sent (path and query).
  std::string only_target() const {
    auto seen = fake_.requests();
    return seen.size() == 1 ? seen.front().target : "<" + std::to_string(seen.size()) + " requests>";
  }

  test::TempDir config_;
  test::FakeService fake_;
  shell::AppHandle app_{config_.path(), fake_.origin(), {}};
  shell::ManagedStates states_;
  shell::HeadlessPlatform platform_;
  shell::CommandEnv env_{app_, states_, platform_};
};

// An address on the documentation host.
inline std::string docs_address(std::string_view path) {
  return "https://" + std::string(config::kDocsHost) + std::string(path);
}

using test::seen_by_page;

// A JSON array of `count` copies made by `make(i)`, i from 1.
template <class Make>
Json array_of(int count, Make make) {
  Json out = Json::array();
  for (int i = 1; i <= count; ++i) out.push_back(make(i));
  return out;
}

}  // namespace zuvo::academy::academy_test
