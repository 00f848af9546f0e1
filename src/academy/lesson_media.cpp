/*
 * Answers one web-view request for a lesson video in three steps, each of which can end it with a
 * status: the request is parsed, the service is asked for the lesson's video address, and one byte
 * window is fetched from that address. Parsing and lookup return a variant whose int is the
 * refusing status, and the protocol function turns that int into an error reply. Nothing is kept
 * between requests, so access is looked up again for each window a player asks for. The handler
 * runs all this on the pool, and a shared OneReply carries the result back to the shell.
 */
#include "academy/lesson_media.h"

#include "academy/docs_url.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zuvo::academy {

namespace {

constexpr std::size_t kMaxVideoUrlChars = 2048;

// Gives the one reply of a request: the first send wins, and a request whose
// task was dropped unrun still hears 500 when the last holder lets go.
class OneReply {
 public:
  explicit OneReply(shell::SchemeResponder respond) : respond_(std::move(respond)) {}
  OneReply(const OneReply&) = delete;
  OneReply& operator=(const OneReply&) = delete;
  // Runs when the last shared holder goes. After a normal send it does nothing.
  ~OneReply() {
    if (!sent_) {
      try {
        respond_(academy_media_error(500));
      } catch (...) {  // a destructor must not throw; the shell settles its own side
      }
    }
  }
  void send(shell::SchemeResponse reply) {
    if (sent_) return;
    // Set before the call, so if the responder throws, neither a later send nor the destructor
    // calls it again. The flag is a plain bool because only the one task sends.
    sent_ = true;
    respond_(std::move(reply));
  }

 private:
  shell::SchemeResponder respond_;
  bool sent_ = false;
};

}  // namespace

std::variant<std::string, int> academy_lesson_video_url(const shell::AppHandle& app, account::AuthState& auth,
                                                        std::string_view locale, std::int64_t lesson_id, bool preview) {
  auto client = service::api_client_with_timeout(app, kMediaLookupTimeout);
  if (!client) return 500;
  const std::string path = "/v1/academy/lessons/" + std::to_string(lesson_id) + (preview ? "/preview-video" : "/video");
  service::ApiRequest request(app, service::HttpMethod::Get, path);
  service::desktop_request(request, app);
  request.language(locale).body_cap(kMaxMediaLookupBytes);
  std::optional<std::uint64_t> revision;
  // Only a full lesson needs a session. Token and revision come from the same snapshot, so the 401
  // branch below names the session that was sent, not one stored in the meantime.
  if (!preview) {
    auto snapshot = account::stored_session_snapshot(auth);
    if (!snapshot) return 401;
    request.bearer(snapshot->session.token);
    revision = snapshot->revision;
  }
  // Sent once: a player asks again by itself when it needs to.
  auto response = client->perform(request);
  if (!response) return 502;
  // 403 and 401 are picked out before the range check, which turns every other status outside 200
  // to 299 into 502: a 404 from the service reaches the player as 502.
  if (response->status == 403) return 403;
  if (response->status == 401) {
    if (revision) (void)account::clear_session_for_revision(auth, *revision);
    return 401;
  }
  if (response->status < 200 || response->status > 299) return 502;
  if (response->body_over_cap || response->body_incomplete) return 502;
  const auto body = service::parse_service_json(response->body);
  if (!body) return 502;
  const auto envelope = service::decode_api_envelope(*body);
  if (!envelope || envelope->error != 0) return 502;
  const Json& data = envelope->data;
  if (data.is_null()) return 404;
  const Json* access = service::json_field(data, {"hasAccess"});
  // A missing or non-boolean hasAccess counts as no access. The player then gets 402 for a full
  // lesson and 403 for a preview.
  if (access == nullptr || !access->is_boolean() || !access->get<bool>()) return preview ? 403 : 402;
  // The top-level videoUrl wins; the one inside "video" is read only when the first gives nothing.
  auto text = service::json_text(data, {"videoUrl"}, kMaxVideoUrlChars);
  if (!text) {
    if (const Json* video = service::json_field(data, {"video"}))
      text = service::json_text(*video, {"videoUrl"}, kMaxVideoUrlChars);
  }
  if (!text) return 404;
  // The address comes from a reply, so it must pass the check against the video prefix before
  // anything is fetched from it. A refused address reads as 404, just like a missing one.
  auto url = validated_docs_asset_url(*text, std::span<const std::string_view>(&kDocsVideoPrefix, 1));
  if (!url) return 404;
  return std::move(*url);
}

shell::SchemeResponse academy_media_fetch(const shell::AppHandle& app, const std::string& url, const std::string& range,
                                          bool head) {
  auto client = service::api_client_with_timeout(app, kMediaFetchTimeout);
  if (!client) return academy_media_error(502);
  // Only these two headers: the video host gets no token, language or identity.
  auto request = service::ApiRequest::to_url(app, service::HttpMethod::Get, url);
  // The cap equals the largest window: bytes 0 to 2097151 are 2,097,152 bytes and just fit. A host
  // that ignores the range and sends a longer file with 200 ends in the 502 below.
  request.header("accept", "video/*,application/octet-stream").header("range", range).body_cap(kMediaWindowBytes);
  auto response = client->perform(request);
  if (!response) return academy_media_error(502);
  if (response->status == 416) return academy_media_error(416);
  if (response->status != 200 && response->status != 206) return academy_media_error(502);
  // An announced length over the window is refused before any byte is read.
  if (response->body_over_cap || response->body_incomplete) return academy_media_error(502);

  // The length is that of the bytes received, taken before a HEAD reply drops them, so HEAD
  // reports what GET would. This is why the upstream request is a GET in both cases.
  shell::HeaderList extra{{"accept-ranges", "bytes"},
                          {"content-type", media_content_type(response->header("content-type"))},
                          {"content-length", std::to_string(response->body.size())}};
  // Checked here so that a bad value loses only this header; academy_media_response would turn the
  // whole reply into a 500.
  if (auto content_range = response->header("content-range"); content_range && visible_ascii(*content_range)) {
    extra.emplace_back("content-range", std::string(*content_range));
  }
  std::vector<std::uint8_t> body;
  if (!head) body.assign(response->body.begin(), response->body.end());
  return academy_media_response(response->status == 206 ? 206 : 200, std::move(body), std::move(extra));
}

shell::SchemeResponse academy_media_protocol_response(const shell::AppHandle& app, account::AuthState& auth,
                                                      const shell::SchemeRequest& request) {
  auto input = academy_media_protocol_input(request);
  if (const int* status = std::get_if<int>(&input)) return academy_media_error(*status);
  const auto& media = std::get<AcademyMediaRequest>(input);
  auto url = academy_lesson_video_url(app, auth, media.locale, media.lesson_id, media.preview);
  if (const int* status = std::get_if<int>(&url)) return academy_media_error(*status);
  return academy_media_fetch(app, std::get<std::string>(url), media.range, request.method == "HEAD");
}

shell::AsyncSchemeHandler lesson_media_handler(const shell::AppHandle& app, const shell::ManagedStates& states,
                                               platform::TaskRunner& pool) {
  // app, states and pool are captured by reference, so they must outlive the handler, and app and
  // states also the tasks it spawned.
  return [&app, &states, &pool](shell::SchemeRequest request, shell::SchemeResponder respond) {
    auto reply = std::make_shared<OneReply>(std::move(respond));
    pool.spawn([&app, &states, request = std::move(request), reply] {
      try {
        // The session state is fetched inside the try as well, so a std::exception from any step
        // becomes a 500.
        reply->send(academy_media_protocol_response(app, states.get<account::AuthState>(), request));
      } catch (const std::exception&) {
        reply->send(academy_media_error(500));
      }
    });
  };
}

Result<std::string> get_academy_video_source(const shell::CommandEnv&, std::int64_t lesson_id,
                                             std::optional<std::string> locale, bool preview) {
  // Checked here because academy_video_source_url writes whatever id it is given.
  if (lesson_id < 1 || lesson_id > kMaxLessonId) return fail("INVALID_ACADEMY_ID");
  return academy_video_source_url(lesson_id, locale, preview);
}

}  // namespace zuvo::academy
