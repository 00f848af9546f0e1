// What the report tests share: a signed-in AuthState on the in-memory
// keychain, the loopback fake service with an app pointed at it, a valid
// chart snapshot as the page writes it, and reading inputs from the page's
// JSON through the commands' own argument readers.
#pragma once

#include "platform/json.h"
#include "shell/args.h"
#include "shell/managed_states.h"
#include "shell/platform_services.h"
#include "shell/result.h"
#include "support/fake_service.h"
#include "support/page_view.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::reports::test_support {

inline const std::string kToken = "reports.session-token-0123456789";

struct Session : test::MemorySession {
  explicit Session(bool signed_in = true) : MemorySession(kToken, signed_in) {}
};

using Service = test::ServiceApp;

using test::FakeReply;
using test::seen_by_page;

inline FakeReply ok(const std::string& data) {
  return test::ok_reply(data);
}

inline std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// The text of a JSON document as a reply writes it (keys in its order).
inline std::string json_text(std::string_view json) {
  return Json::parse(json).dump();
}

// A luck pillar, the snapshot and the two bazi requests as the page sends them.
inline Json page_dayun(int start_year = 2020, int start_age = 30) {
  return Json{{"endYear", start_year + 9}, {"ganZhi", "丙寅"}, {"startAge", start_age}, {"startYear", start_year}};
}

inline Json page_snapshot() {
  return Json{{"bazi", {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"}},
              {"birthTime", "1990-05-17T08:30"},
              {"currentDayun", page_dayun()},
              {"currentLiuNian", {{"ganZhi", "甲辰"}, {"year", 2024}}},
              {"currentLiuRi", {{"day", 5}, {"month", 3}, {"year", 2024}, {"zhu", "甲子"}}},
              {"currentLiuYue", {{"dateTime", "2024-03-05 10:22:00"}, {"ganZhi", "丁卯"}, {"name", "惊蛰"}}},
              {"daYunArray", {page_dayun(2010, 20), page_dayun()}},
              {"gender", "male"},
              {"isSolarTime", false},
              {"nickName", "张三"}};
}

// The snapshot above as the service receives it.
inline const std::string kSentSnapshot =
    R"({"bazi":["甲","子","乙","丑","丙","寅","丁","卯"],"birth_time":"1990-05-17 08:30:00",)"
    R"("currentDayun":{"endYear":2029,"ganZhi":"丙寅","startAge":30,"startYear":2020},)"
    R"("currentLiuNian":{"ganZhi":"甲辰","year":2024},"currentLiuRi":{"day":5,"month":3,"year":2024,"zhu":"甲子"},)"
    R"("currentLiuYue":{"dateTime":"2024-03-05 10:22:00","ganZhi":"丁卯","name":"惊蛰"},)"
    R"("daYunArray":[{"endYear":2019,"ganZhi":"丙寅","startAge":20,"startYear":2010},)"
    R"({"endYear":2029,"ganZhi":"丙寅","startAge":30,"startYear":2020}],"gender":"male","is_solar_time":false,)"
    R"("nick_name":"张三"})";

inline Json page_report_input(std::string_view type = "bazi_analysis", std::string_view index = "0",
                              std::int64_t bazi_id = 0) {
  return Json{{"baziId", bazi_id}, {"reportIndex", index}, {"reportType", type}, {"user", page_snapshot()}};
}

inline Json page_daily_input(std::string_view gan_zhi = "甲子", std::string_view date = "2024-03-05") {
  return Json{{"ganZhi", gan_zhi}, {"reportDate", date}, {"user", page_snapshot()}};
}

// A record read from the page's JSON; the test fails on an argument error.
template <class T>
T from_page(const Json& value) {
  T out{};
  auto failure = shell::ArgReader<T>::read(value, out);
  EXPECT_FALSE(failure.has_value()) << *failure;
  return out;
}

// One command called by name as the page calls it, and what it must answer.
struct PageCase {
  const char* name;
  Json args;
  bool ok;
  std::string answer;  // the reply's JSON text or the error text; "" to skip
};

// Runs the cases through the application's registry and argument readers,
// signed in with `session`'s store, against `service`.
inline void expect_page_answers(const Service& service, const Session& session, std::span<const PageCase> cases) {
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{session.store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service.app, states, platform};
  test::PageCalls page(env);
  for (const PageCase& c : cases) {
    const auto answered = page.call(c.name, c.args);
    ASSERT_TRUE(answered.has_value()) << c.name;
    const shell::Reply& reply = *answered;
    ASSERT_EQ(reply.ok, c.ok) << c.name << ": " << reply.value.dump();
    if (c.answer.empty()) continue;
    EXPECT_EQ(reply.ok ? reply.value.dump() : reply.value.get<std::string>(), c.answer) << c.name;
  }
}

}  // namespace zuvo::reports::test_support
