/*
 * Loads and replaces the JSON file that holds the day's hexagram, and asks the service to analyse
 * the day's six lines. Both file commands look up the path and touch the disk inside the callback
 * they give to with_daily_hexagram, and each step that fails ends the command with its own code.
 * The analysis runs apart from them: lines checked, request built from the session, one send,
 * reply read, data projected. Its result is only returned; it reaches the file when a caller puts
 * it into the account texts of a state and saves that.
 */
#include "divination/daily_hexagram_commands.h"

#include "account/session_request.h"
#include "platform/atomic_file.h"
#include "platform/capped_file.h"
#include "service/http_client.h"
#include "service/reply.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace zuvo::divination {

using namespace service;

namespace {

constexpr std::string_view kPathUnavailable = "DAILY_HEXAGRAM_STATE_PATH_UNAVAILABLE";
constexpr std::string_view kReadFailed = "DAILY_HEXAGRAM_STATE_READ_FAILED";
constexpr std::string_view kWriteFailed = "DAILY_HEXAGRAM_STATE_WRITE_FAILED";
constexpr std::string_view kInvalidLines = "INVALID_DAILY_HEXAGRAM_LINES";
constexpr std::string_view kAnalysisInvalid = "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE";

constexpr std::chrono::milliseconds kAnalysisTimeout{45000};
// 4 MiB, given both to the request and to the reply rules, so sending and reading keep to the same
// limit.
constexpr std::size_t kAnalysisReplyCap = 4'194'304;

Error failure(std::string_view code) {
  return fail(std::string(code));
}

}  // namespace

Result<std::filesystem::path> desktop_daily_hexagram_state_path(const shell::AppHandle& app) {
  // A relative folder would depend on the working directory of the moment.
  if (app.config_dir.empty() || !app.config_dir.is_absolute()) return failure(kPathUnavailable);
  return app.config_dir / kDailyHexagramFileName;
}

Result<std::optional<DesktopDailyHexagramState>> get_daily_hexagram_state_in(const shell::AppHandle& app,
                                                                             shell::DesktopLocalState& local) {
  using Out = std::optional<DesktopDailyHexagramState>;
  // The return type has to be spelled out: the branches return an Error and an Out, from which no
  // single type could be deduced.
  return local.with_daily_hexagram([&]() -> Result<Out> {
    auto path = desktop_daily_hexagram_state_path(app);
    if (!path) return std::move(path).take_error();
    auto file = platform::read_file_capped(*path, kDailyHexagramMaxBytes);
    switch (file.status) {
      case platform::CappedFileRead::Status::Missing:
        // A file standing where the folder should be is not an absent state.
        if (file.folder_is_file) return failure(kReadFailed);
        // A success that holds no state, so callers test the result first and then the optional
        // inside it.
        return Out{};
      case platform::CappedFileRead::Status::Failed:
        return failure(kReadFailed);
      case platform::CappedFileRead::Status::Content:
        break;
    }
    if (file.over_cap) return Out{};
    // An empty optional from the parser is still a success, so a garbled file looks like a missing
    // one and the next save replaces it.
    return daily_hexagram_state_from_content(file.bytes);
  });
}

Result<DesktopDailyHexagramState> save_daily_hexagram_state_in(const shell::AppHandle& app,
                                                               shell::DesktopLocalState& local,
                                                               DesktopDailyHexagramState input) {
  // The normalised state is what gets written and returned, so it can differ from the input, for
  // instance by a dropped locale.
  auto state = normalize_daily_hexagram_state(std::move(input));
  if (!state) return state;
  return local.with_daily_hexagram([&]() -> Result<DesktopDailyHexagramState> {
    auto path = desktop_daily_hexagram_state_path(app);
    if (!path) return std::move(path).take_error();
    if (!path->has_parent_path()) return failure(kPathUnavailable);
    std::error_code ec;
    // With the error_code overload a failure lands in `ec` instead of being thrown, and a folder
    // that already exists is no error.
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec) return failure(kWriteFailed);
    // Serialised before the file is touched, so a refusal here leaves the old day in place.
    // Normalising does not ensure that the text fits: 200,000 Chinese characters of interpretation
    // already take 600,000 bytes of UTF-8, over the cap of 524,288.
    const auto text = serialize_daily_hexagram_state(*state);
    if (!text) return failure(kWriteFailed);
    // Beside the file and renamed over it: an interrupted write keeps the old day whole.
    if (!platform::write_file_atomically(*path, *text)) return failure(kWriteFailed);
    // This moves from the captured `state`, so nothing may read it afterwards.
    return std::move(*state);
  });
}

Result<std::optional<DesktopDailyHexagramState>> get_daily_hexagram_state(const shell::CommandEnv& env) {
  return get_daily_hexagram_state_in(env.app, env.states.get<shell::DesktopLocalState>());
}

Result<DesktopDailyHexagramState> save_daily_hexagram_state(const shell::CommandEnv& env,
                                                            DesktopDailyHexagramState input) {
  return save_daily_hexagram_state_in(env.app, env.states.get<shell::DesktopLocalState>(), std::move(input));
}

Result<DesktopDailyHexagramAnalysis> get_daily_hexagram_analysis_state(const shell::AppHandle& app,
                                                                       account::AuthState& state,
                                                                       const std::optional<std::string>& locale,
                                                                       const std::string& yin_yang_string) {
  // "111000", three yang lines below three yin, passes; "11100" is one line short and ends here
  // without a request.
  if (!valid_yin_yang_string(yin_yang_string)) return failure(kInvalidLines);
  auto call =
      account::session_request(app, state, HttpMethod::Post, "/v1/hexagram/getDailyAnalysis", locale, kAnalysisTimeout);
  if (!call) return std::move(call).take_error();
  call->request.json_body(Json{{"yinYangString", yin_yang_string}}).body_cap(kAnalysisReplyCap);
  // A POST, so it goes through send_once and not through the send_idempotent_get of the reference
  // texts: HTTP does not promise that repeating a POST is harmless.
  auto response = send_once(call->client, call->request, "DAILY_HEXAGRAM_ANALYSIS_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();
  const ReplyRules rules{.label = "每日一卦解析",
                         .cap = kAnalysisReplyCap,
                         .failed_code = "DAILY_HEXAGRAM_ANALYSIS_FAILED",
                         .invalid_code = kAnalysisInvalid,
                         .session = call->snapshot.ticket};
  auto data = read_typed_reply(*response, rules);
  if (!data) return std::move(data).take_error();
  auto analysis = public_daily_hexagram_analysis(*data);
  // The same code as `invalid_code` above: the page sees one error whether the reply or only its
  // data, such as a hexagram number of 65, is unusable.
  if (!analysis) return failure(kAnalysisInvalid);
  return std::move(*analysis);
}

Result<DesktopDailyHexagramAnalysis> get_daily_hexagram_analysis(const shell::CommandEnv& env,
                                                                 std::optional<std::string> locale,
                                                                 std::string yin_yang_string) {
  return get_daily_hexagram_analysis_state(env.app, env.states.get<account::AuthState>(), locale, yin_yang_string);
}

}  // namespace zuvo::divination
