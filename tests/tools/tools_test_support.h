// What the tool record tests share: the loopback fake service, a signed-in
// session on the in-memory keychain, calls by name through the application's
// registry, and valid peach-blossom inputs to vary.
#pragma once

#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/managed_states.h"
#include "shell/platform_services.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::tools::test_support {

inline const std::string kToken = "tools.session-token-0123456789";

struct Harness {
  test::TempDir config;
  test::FakeService fake;
  shell::AppHandle app{config.path(), fake.origin(), {}};
  std::shared_ptr<account::MemorySessionStore> store = std::make_shared<account::MemorySessionStore>();
  shell::ManagedStates states;
  shell::HeadlessPlatform platform;
  shell::CommandEnv env{app, states, platform};
  test::PageCalls page{env};

  explicit Harness(bool signed_in = true) {
    if (signed_in) store->set_contents(account::stored_session_json(account::StoredSession{std::nullopt, kToken, 1}));
    states.manage<account::AuthState>(account::AuthState::Options{store, {}, {}});
  }

  account::AuthState& auth() { return states.get<account::AuthState>(); }

  // The answer as the page sees it: the reply's JSON text or the error text.
  std::string call(const std::string& name, Json args) {
    return test::seen_by_page(page.answer(name, std::move(args)));
  }
};

// The text of a JSON document as a reply writes it (keys in its order).
inline std::string json_text(std::string_view json) {
  return Json::parse(json).dump();
}

inline std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

inline test::FakeReply ok_data(const std::string& data) {
  return test::FakeReply::json(200, R"({"error":0,"data":)" + data + "}");
}

// A call by name and the answer the page gets.
struct CommandCase {
  const char* command;
  Json args;
  std::string answer;
};

// Signed out, every call answers as listed and nothing reaches the service;
// signed in, the calls refused for their input send nothing either.
inline void expect_answers_before_the_session(std::span<const CommandCase> cases) {
  Harness signed_out(false);
  for (const CommandCase& c : cases) {
    EXPECT_EQ(signed_out.call(c.command, c.args), c.answer) << c.command << " " << c.args;
  }
  EXPECT_TRUE(signed_out.fake.requests().empty());
  Harness signed_in;
  for (const CommandCase& c : cases) {
    if (c.answer != "AUTH_REQUIRED") signed_in.call(c.command, c.args);
  }
  EXPECT_TRUE(signed_in.fake.requests().empty());
}

// A projection case: the item changed by `patch` (a merge patch: null
// removes a key), then the record's value at `pointer`; an empty pointer
// says the item is dropped.
struct ProjectionCase {
  const char* what;
  Json patch;
  std::string pointer;
  Json value;
};

// Runs every case on a copy of `base`; with a null base the patch is the
// whole item (so it may hold nulls).
template <class Project>
void expect_projections(const Json& base, std::span<const ProjectionCase> cases, Project project) {
  for (const ProjectionCase& c : cases) {
    Json item = base.is_null() ? c.patch : base;
    if (!base.is_null()) item.merge_patch(c.patch);
    auto record = project(item);
    if (c.pointer.empty()) {
      EXPECT_FALSE(record.has_value()) << c.what;
    } else if (record.has_value()) {
      EXPECT_EQ(Json(*record).at(Json::json_pointer(c.pointer)), c.value) << c.what;
    } else {
      ADD_FAILURE() << c.what << ": dropped";
    }
  }
}

// Ten decades from 1990, each with its ten years; the first pillar empty.
inline Json ten_decades(int first_year = 1990) {
  static constexpr std::string_view kPillars[] = {"甲子", "乙丑", "丙寅", "丁卯", "戊辰",
                                                  "己巳", "庚午", "辛未", "壬申", "癸酉"};
  Json decades = Json::array();
  for (int i = 0; i < 10; ++i) {
    const int start = first_year + i * 10;
    Json years = Json::array();
    for (int y = 0; y < 10; ++y) {
      years.push_back({{"ganZhi", kPillars[y]}, {"xiaoYun", kPillars[(y + 3) % 10]}, {"year", start + y}});
    }
    decades.push_back({{"age", 1 + i * 10},
                       {"endYear", start + 9},
                       {"ganZhi", i == 0 ? std::string_view() : kPillars[i]},
                       {"liuNianList", years},
                       {"startYear", start},
                       {"year", start}});
  }
  return decades;
}

inline Json person_input() {
  return {{"bazi", " 甲子 乙丑 丙寅 丁卯 "},
          {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", "female"},
          {"isSolarTime", false},
          {"mingGong", "甲　子"},
          {"nickname", "  王小明  "}};
}

// The record a save answers for person_input() and ten_decades() when the
// service gives only the id: the keys the peach-blossom and life K-line
// records share, in their order.
inline Json record_of_person_input(std::int64_t id, std::int64_t bazi_id) {
  Json record = Json::object();
  record["baziId"] = bazi_id;
  record["createdAt"] = "";
  record["dayunList"] = ten_decades();
  record["estimatedEndTime"] = nullptr;
  record["id"] = id;
  record["personBazi"] = {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"};
  record["personBirthTime"] = "1990-05-01T02:30:00.000Z";
  record["personGender"] = "female";
  record["personMingGong"] = "甲子";
  record["personName"] = "王小明";
  record["status"] = 0;
  record["updatedAt"] = nullptr;
  return record;
}

}  // namespace zuvo::tools::test_support
