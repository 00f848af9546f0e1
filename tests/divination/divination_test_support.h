// What the divination record tests share: the application's own dispatcher
// and registry over a signed-in session on an in-memory keychain, pointed at
// the loopback fake service, and sample server items and page inputs.
#pragma once

#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::divination::test_support {

inline const std::string kToken = "divination.session-token-0123456789";

class RecordCommands {
 public:
  explicit RecordCommands(bool signed_in = true) {
    if (signed_in) {
      store_->set_contents(account::stored_session_json(account::StoredSession{std::nullopt, kToken, 1}));
    }
    states_.manage<account::AuthState>(account::AuthState::Options{store_, {}, {}});
  }

  // Runs one command through the real dispatcher with `args` (JSON object
  // text) and answers what the page would see: the reply's JSON text, or
  // the error text.
  std::string call(const std::string& name, std::string_view args) {
    return test::seen_by_page(calls_.answer(name, platform::parse_json(args).value_or(Json::object())));
  }

  // A reply parsed back, for tests that look at a few members; an error
  // text stays a JSON string.
  Json call_json(const std::string& name, std::string_view args) {
    const std::string seen = call(name, args);
    auto parsed = seen.rfind("{", 0) == 0 ? platform::parse_json(seen) : std::nullopt;
    return parsed.value_or(Json(seen));
  }

  test::FakeService& fake() { return fake_; }

 private:
  test::TempDir config_;
  test::FakeService fake_;
  shell::AppHandle app_{config_.path(), fake_.origin(), {}};
  std::shared_ptr<account::MemorySessionStore> store_ = std::make_shared<account::MemorySessionStore>();
  shell::ManagedStates states_;
  shell::HeadlessPlatform platform_;
  shell::CommandEnv env_{app_, states_, platform_};
  test::PageCalls calls_{env_};
};

// Six lines, bottom first: youngYang, oldYin, youngYin, oldYang, youngYang, youngYin.
inline constexpr std::string_view kSampleLines =
    R"([{"kind":"youngYang","moving":false,"value":1},{"kind":"oldYin","moving":true,"value":0},)"
    R"({"kind":"youngYin","moving":false,"value":0},{"kind":"oldYang","moving":true,"value":1},)"
    R"({"kind":"youngYang","moving":false,"value":1},{"kind":"youngYin","moving":false,"value":0}])";

// A liuyao save input for the sample lines (base 011001, changed 010011).
inline Json liuyao_input() {
  return Json{{"baseBinary", "011001"},
              {"baseName", "山水蒙"},
              {"baseNumber", 4},
              {"categoryKey", "career"},
              {"categoryName", "事业"},
              {"changedBinary", "010011"},
              {"changedName", "水泽节"},
              {"changedNumber", 60},
              {"lines", Json::parse(kSampleLines)},
              {"lowerName", "坎"},
              {"matter", "换工作是否顺利"},
              {"method", 1},
              {"numbers", nullptr},
              {"qikeTime", "2024-03-01T08:30:00.000Z"},
              {"upperName", "艮"},
              {"userMessage", "本卦山水蒙，变卦水泽节"}};
}

// A qimen chart with the four members the checks look at.
inline Json sample_pan() {
  return Json{{"basicInfo", {{"method", "时家"}}},
              {"siZhu", {{"year", "甲辰"}}},
              {"juShu", {{"number", "3"}}},
              {"jiuGongAnalysis", Json::object()}};
}

inline Json qimen_input() {
  return Json{{"categoryKey", "career"}, {"clientRef", "qm-1"}, {"divineAt", "2024-03-01T08:30:00.000Z"},
              {"lateZiSect", 1},         {"matter", "问事业"},   {"pan", sample_pan()},
              {"purpose", "事业"}};
}

inline Json meihua_input() {
  return Json{{"categoryKey", "wealth"}, {"matter", "求财"}, {"method", 1},
              {"qikeTime", "2024-03-01T08:30:00.000Z"}, {"result", "天火同人 之 乾为天"}, {"useTimeForYao", false}};
}

inline Json xiao_liu_ren_input() {
  return Json{{"categoryKey", "travel"}, {"heartNumber", 357}, {"matter", "出行"}, {"method", 1},
              {"qikeTime", "2024-03-01T08:30:00.000Z"}, {"result", "大安 留连 速喜"}};
}

// Minimal valid server items.
inline Json meihua_item(std::int64_t id) {
  return Json{{"id", id}, {"method", 1}, {"status", 0}, {"qikeTime", "2024-03-01T08:30:00.000Z"},
              {"matter", "求财"}, {"result", "天火同人"}};
}
inline Json xiao_liu_ren_item(std::int64_t id) {
  return Json{{"id", id}, {"method", 2}, {"status", 0}, {"qikeTime", "2024-03-01T08:30:00.000Z"},
              {"matter", "出行"}, {"result", "大安"}};
}
inline Json qimen_item(std::int64_t id) {
  return Json{{"id", id},     {"status", 0},         {"lateZiSect", 1},        {"clientRef", "qm-1"},
              {"divineAt", "2024-03-01T08:30:00.000Z"}, {"matter", "问事业"}, {"pan", sample_pan()}};
}
inline Json liuyao_item(std::int64_t id) {
  return Json{{"id", id}, {"method", 1}, {"status", 0}, {"qikeTime", "2024-03-01T08:30:00.000Z"},
              {"matter", "换工作"}};
}

// `value` with the members of `changes` set, or taken out where a change is
// the text "<remove>".
inline Json with(Json value, const Json& changes) {
  for (const auto& [key, change] : changes.items()) {
    if (change.is_string() && change.get<std::string>() == "<remove>") {
      value.erase(key);
    } else {
      value[key] = change;
    }
  }
  return value;
}

inline std::string envelope(const Json& data) {
  return Json{{"error", 0}, {"data", data}}.dump();
}

}  // namespace zuvo::divination::test_support
