// libFuzzer target: arbitrary bytes as a service reply (status, flags and
// body) through every reading of the reply pipeline. Each reading must end
// in a payload or one non-empty error text, and the fixed sentences must
// carry the context label.
#include "service/reply.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::service;

class FlipSession final : public SessionHooks {
 public:
  explicit FlipSession(std::uint8_t mode) : mode_(mode) {}
  Result<bool> clear_session_for_revision(std::uint64_t) override {
    if (mode_ % 3 == 2) return fail("登录会话状态不可用");
    return mode_ % 3 == 0;
  }

 private:
  std::uint8_t mode_;
};

void expect_answer(const Result<Json>& r) {
  if (!r.ok() && r.error().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  HttpResponse response;
  response.status = 100 + (data[0] | (data[1] << 8)) % 500;
  response.body_over_cap = (data[2] & 1) != 0;
  response.body_incomplete = (data[2] & 2) != 0;
  response.body.assign(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t cap = (data[2] & 4) ? response.body.size() : kDefaultBodyCap;

  FlipSession session(data[3]);
  ReplyRules rules{"测试", cap, "FUZZ_FAILED", "FUZZ_INVALID_RESPONSE"};
  if (data[2] & 8) rules.session = SessionTicket{&session, data[3]};
  rules.needs_payload = (data[2] & 16) == 0;

  rules.rule = MessageRule::Typed;
  expect_answer(read_typed_reply(response, rules));
  rules.rule = MessageRule::PassedThrough;
  expect_answer(read_typed_reply(response, rules));
  rules.rule = MessageRule::Verbatim;  // may answer an empty message as sent: checked below
  (void)read_typed_reply(response, rules);
  expect_answer(read_lenient_reply(response, rules));

  auto envelope = response_envelope(response, "测试", cap);
  if (envelope.ok()) {
    // A typed failure text is the message as received or the failure code.
    if (auto text = typed_failure_text(*envelope, "FUZZ_FAILED")) {
      if (*text != "FUZZ_FAILED" && (!envelope->message || *text != *envelope->message)) std::abort();
    }
    if (auto text = passed_through_failure_text(*envelope, "FUZZ_FAILED")) {
      if (text->empty()) std::abort();
    }
    if (auto text = verbatim_failure_text(*envelope, "FUZZ_FAILED")) {
      if (envelope->message ? *text != *envelope->message : *text != "FUZZ_FAILED") std::abort();
    }
  } else if (envelope.error().find("测试") == std::string::npos && !envelope.error().empty() &&
             response.status >= 200 && response.status <= 299) {
    std::abort();  // a 2xx failure is always one of the labelled sentences
  }
  return 0;
}
