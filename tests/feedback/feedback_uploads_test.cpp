// Pending screenshot uploads: the store with a hand-moved clock (handles,
// pruning, the hour, the limit under concurrent uploads, lookups and the
// poisoned lock), and the upload and discard commands as the page calls them
// (the picked files refused before any request, the multipart request and
// the reply, a session that changes while the dialog is open).
#include "feedback/feedback_uploads.h"

#include "feedback_test_support.h"
#include "platform/base64.h"
#include "shell/platform_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::feedback {
namespace {

using namespace test_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// ServiceApp's fake answers this route through serve(). kStored below doubles as the expected
// lookup result, so a test can tell a URL from an error code by plain string comparison.
constexpr const char* kUploadPath = "/v1/feedback/upload-screenshot";
constexpr const char* kStored = "https://shots.oss.tevrando.com/a.png";

// A store whose clock moves only when a test moves it.
struct ClockedStore {
  // Starting 100 hours past the epoch leaves room to move the clock back: the pruning test steps
  // from 101 h to 91 h and stays above zero.
  UploadClock::time_point now = UploadClock::time_point{} + 100h;
  // The clock lambda captures this, so a ClockedStore has to stay where it was built. now is
  // declared first so that it is initialized before the state that reads it.
  FeedbackUploadState uploads{[this] { return now; }};

  // Folds both outcomes into one string, the handle in decimal or the error code, so a single
  // comparison also shows which error came instead of a handle.
  std::string store(std::uint64_t revision = 1, const std::string& url = kStored) {
    auto stored = store_feedback_upload(uploads, url, revision);
    return stored ? std::to_string(stored.value()) : stored.error();
  }
  // Joins the URLs with one space in the order the lookup returned them. An empty list that
  // succeeds gives "", while a failed lookup gives its error code.
  std::string urls(std::vector<std::uint64_t> handles, std::uint64_t revision = 1, std::size_t max = 5) {
    auto found = feedback_upload_urls(uploads, revision, handles, max);
    if (!found) return found.error();
    std::string out;
    for (const auto& url : found.value()) out += (out.empty() ? "" : " ") + url;
    return out;
  }
  std::size_t pending() {
    // Dereferenced unchecked, so this helper is meant for tests in which with_pending yields a
    // value; the poisoned-lock test does not call it.
    return *uploads.with_pending([](PendingUploads& map) { return map.size(); });
  }
};

TEST(FeedbackUploadStore, HandlesStartAtOneAndARefusedUploadUsesItsNumber) {
  ClockedStore s;
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.store(1, "https://shots.oss.tevrando.com/" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(s.store(), "FEEDBACK_UPLOAD_LIMIT_REACHED");
  EXPECT_EQ(s.pending(), 20u);
  // Takes the count from 20 to 19, so the next store passes the limit again and its handle shows
  // whether the refused attempt used up a number.
  consume_feedback_uploads(s.uploads, {1});
  EXPECT_EQ(s.store(), "22") << "handle 21 went to the refused upload";
  // Counts numbers taken, not entries kept: 20 stored, 1 refused and 1 stored again make 22, while
  // 20 are pending.
  EXPECT_EQ(s.uploads.handles_issued(), 22u);
}

TEST(FeedbackUploadStore, TheHourAndTheRevisionDecideWhatIsPrunedAndWhatStillServes) {
  ClockedStore s;
  EXPECT_EQ(s.store(), "1");
  // Sets handle 1 one second apart from the others. After the next 3,599 s it is 3,600 s old and
  // they are 3,599 s old, so it can expire alone.
  s.now += 1s;
  for (int i = 2; i <= 20; ++i) EXPECT_EQ(s.store(), std::to_string(i));
  s.now += 3599s;  // handle 1 is now exactly an hour old
  EXPECT_EQ(s.urls({1, 2}), std::string(kStored) + " " + kStored) << "3,600.000 s still serves";
  s.now += 1ms;
  // Handle 2 is still good, yet one expired handle fails the whole list: a caller gets all the
  // URLs it asked for or none.
  EXPECT_EQ(s.urls({2, 1}), "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(s.pending(), 20u) << "a lookup prunes nothing";
  EXPECT_EQ(s.store(), "21") << "the hour-old entry makes room";
  EXPECT_EQ(s.urls({1}), "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(s.pending(), 20u);

  // A new sign-in raises the revision: everything before is unusable, and
  // the next upload under the new revision prunes it.
  EXPECT_EQ(s.urls({2}, 2), "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(s.store(2), "22");
  // The 20 entries of revision 1 go although they are within the hour by the clock, and the new
  // one stays: 20 - 20 + 1.
  EXPECT_EQ(s.pending(), 1u);
  EXPECT_EQ(s.urls({22}, 2), kStored);
}

TEST(FeedbackUploadStore, PruningCountsWholeSecondsOfAge) {
  ClockedStore s;
  EXPECT_EQ(s.store(), "1");
  s.now += 3599s + 999ms;
  EXPECT_EQ(s.store(), "2");
  EXPECT_EQ(s.pending(), 2u) << "3,599.999 s is 3,599 whole seconds";
  // Handle 1 is now exactly 3,600 s old and the next store prunes it, leaving 2 and 3. A lookup is
  // more generous at this edge: it still serves an entry of exactly 3,600 s and refuses it from
  // the next millisecond on.
  s.now += 1ms;
  EXPECT_EQ(s.store(), "3");
  EXPECT_EQ(s.pending(), 2u);
  s.now -= 10h;  // a clock that went back reads as no age at all
  EXPECT_EQ(s.urls({2, 3}), std::string(kStored) + " " + kStored);
}

TEST(FeedbackUploadStore, LookupsRefuseBadHandleListsBeforeTheStore) {
  ClockedStore s;
  for (int i = 1; i <= 6; ++i) s.store();
  struct Case {
    std::vector<std::uint64_t> handles;
    std::size_t max;
    std::string seen;
  };
  // Each row isolates one rule: a repeated handle, a zero, more handles than max, an unknown one.
  // Six handles fail with max 5 and pass with max 9. In the row of ten, 7 to 10 were never issued,
  // yet the answer is the list error and not the expired one, which shows that the count is
  // checked before the lookup.
  const Case cases[] = {
      {{}, 5, ""},
      {{3, 3}, 5, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
      {{0}, 5, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
      {{1, 2, 3, 4, 5, 6}, 5, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
      {{1, 2, 3, 4, 5, 6}, 9, std::string(kStored) + " " + kStored + " " + kStored + " " + kStored + " " + kStored +
                                  " " + kStored},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
      {{6, 99}, 9, "FEEDBACK_UPLOAD_EXPIRED"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.urls(c.handles, 1, c.max), c.seen) << c.handles.size();
  // Handle 2 is removed and the unknown 42 is skipped without an error, so 6 entries become 5.
  consume_feedback_uploads(s.uploads, {2, 42});
  EXPECT_EQ(s.urls({2}), "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(s.pending(), 5u);
}

TEST(FeedbackUploadStore, TheLimitHoldsForConcurrentUploads) {
  // Runs on the default clock. Nothing ages out during a run shorter than an hour, so no room is
  // freed and the totals below are exact.
  FeedbackUploadState uploads;
  // Any other error raises neither counter, so it would show up as a total below 48.
  std::atomic<int> stored{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 6; ++i) {
        auto handle = store_feedback_upload(uploads, kStored, 1);
        if (handle) {
          ++stored;
        } else if (handle.error() == "FEEDBACK_UPLOAD_LIMIT_REACHED") {
          ++refused;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 8 threads with 6 uploads each make 48 attempts: 20 fit and 28 are refused, whatever the
  // interleaving. The refused ones take numbers too, so 48 handles are issued.
  EXPECT_EQ(stored.load(), 20);
  EXPECT_EQ(refused.load(), 28);
  EXPECT_EQ(uploads.handles_issued(), 48u);
  auto handles = uploads.with_pending([](PendingUploads& map) {
    std::vector<std::uint64_t> keys;
    for (const auto& [handle, upload] : map) keys.push_back(handle);
    return keys;
  });
  ASSERT_TRUE(handles.has_value());
  EXPECT_EQ(handles->size(), 20u);
  EXPECT_GE(handles->front(), 1u);
}

TEST(FeedbackUploadStore, APoisonedLockMakesTheStoreUnavailable) {
  ClockedStore s;
  EXPECT_EQ(s.store(), "1");
  // The exception leaves the callback while the lock is held; it must reach the caller and also
  // mark the store as unusable. The lambda needs its explicit int return type, because a body that
  // only throws would deduce void.
  EXPECT_THROW((void)s.uploads.with_pending([](PendingUploads&) -> int { throw std::runtime_error("holder died"); }),
               std::runtime_error);
  EXPECT_EQ(s.store(), "FEEDBACK_UPLOAD_UNAVAILABLE");
  EXPECT_EQ(s.urls({1}), "FEEDBACK_UPLOAD_UNAVAILABLE");
  EXPECT_EQ(s.urls({}), "FEEDBACK_UPLOAD_UNAVAILABLE") << "the lock is taken for an empty list too";
  EXPECT_EQ(s.urls({3, 3}), "INVALID_FEEDBACK_UPLOAD_HANDLES") << "the list is checked first";
  consume_feedback_uploads(s.uploads, {1});  // silently nothing
}

// ---- the commands ----

// The open dialog answers `path`; `during` runs while it is open.
class ScriptedDialog : public shell::HeadlessPlatform {
 public:
  // Called inside choose_open_path before the path is returned, so what it changes happens between
  // the dialog opening and its answer.
  std::function<void()> during;
  std::optional<fs::path> path;
  // The base class is still called for its bookkeeping, which open_dialogs_shown and
  // last_open_dialog report; its own answer is dropped in favour of path.
  std::optional<fs::path> choose_open_path(const shell::OpenDialogOptions& options) override {
    (void)HeadlessPlatform::choose_open_path(options);
    if (during) during();
    return path;
  }
};

class FeedbackUploadCommandTest : public ::testing::Test {
 protected:
  FeedbackUploadCommandTest() {
    // This body runs after every member is built, so the two states are added to states_ when env_
    // and calls_ already exist. Both are needed by the commands under test.
    states_.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
    states_.manage<FeedbackUploadState>();
  }

  fs::path file(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_.path() / name;
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // a command opens the file. Binary mode keeps newline bytes in image data unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // An empty chosen stands for a cancelled dialog. The path is set anew on each call, so no pick
  // carries over from an earlier one.
  std::string upload(std::optional<fs::path> chosen, Json args = Json::object()) {
    platform_.path = std::move(chosen);
    return seen_by_page(calls_.answer("upload_feedback_image", std::move(args)));
  }
  std::string discard(Json handle) { return seen_by_page(calls_.answer("discard_feedback_upload", {{"handle", handle}})); }
  void serve(FakeReply reply) { service_.fake.on("POST", kUploadPath, std::move(reply)); }
  std::size_t pending() {
    return *states_.get<FeedbackUploadState>().with_pending([](PendingUploads& map) { return map.size(); });
  }
  std::size_t sent() const { return service_.fake.requests().size(); }

  // Declaration order matters here: env_ is built from service_, states_ and platform_, and calls_
  // from env_, so each must come after what it uses.
  test::ServiceApp service_;
  test::MemorySession session_{kToken};
  test::TempDir folder_;
  shell::ManagedStates states_;
  ScriptedDialog platform_;
  const shell::CommandEnv env_{service_.app, states_, platform_};
  test::PageCalls calls_{env_};
};

TEST_F(FeedbackUploadCommandTest, SignedOutNoDialogOpensAndACancelledPickTakesNoHandle) {
  test::MemorySession signed_out{kToken, false};
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{signed_out.store, {}, {}});
  states.manage<FeedbackUploadState>();
  const shell::CommandEnv env{service_.app, states, platform_};
  test::PageCalls calls{env};
  // A valid pick is ready, so AUTH_REQUIRED can only come from the session. The local states share
  // platform_ with the fixture, which lets the dialog count of 0 cover this part.
  platform_.path = file("a.png", png(100));
  EXPECT_EQ(seen_by_page(calls.answer("upload_feedback_image", Json::object())), "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(calls.answer("discard_feedback_upload", {{"handle", 3}})), "AUTH_REQUIRED");
  EXPECT_EQ(platform_.open_dialogs_shown(), 0);

  EXPECT_EQ(upload(std::nullopt), R"({"cancelled":true,"handle":null,"previewDataUrl":null})");
  ASSERT_EQ(platform_.open_dialogs_shown(), 1);
  const auto asked = platform_.last_open_dialog();
  ASSERT_TRUE(asked.has_value());
  EXPECT_TRUE(asked->title.empty());
  ASSERT_EQ(asked->filters.size(), 1u);
  EXPECT_EQ(asked->filters[0].name, "JPG, PNG, or WebP image");
  EXPECT_EQ(asked->filters[0].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg", "*.png", "*.webp"}));
  EXPECT_EQ(states_.get<FeedbackUploadState>().handles_issued(), 0u);
  EXPECT_EQ(sent(), 0u);
}

TEST_F(FeedbackUploadCommandTest, PickedFilesAreCheckedByTheirBytesBeforeAnyRequest) {
  struct Case {
    const char* what;
    std::optional<fs::path> path;
    std::string seen;
  };
  // The oversized file is one byte above the limit; the next test sends exactly the limit and
  // succeeds. A folder is reported as a bad size, not as a read failure, and the GIF is refused by
  // its leading bytes despite its name.
  const Case cases[] = {
      {"empty", file("empty.png", ""), "FEEDBACK_IMAGE_INVALID_SIZE"},
      {"5 MiB and a byte", file("big.png", png(kFeedbackImageMaxBytes + 1)), "FEEDBACK_IMAGE_INVALID_SIZE"},
      {"a folder", folder_.path(), "FEEDBACK_IMAGE_INVALID_SIZE"},
      {"GIF named .png", file("gif.png", "GIF89a" + std::string(40, 'g')), "FEEDBACK_IMAGE_INVALID_TYPE"},
      {"missing", folder_.path() / "gone.png", "FEEDBACK_IMAGE_READ_FAILED"},
      {"relative", fs::path("shot.png"), "FEEDBACK_IMAGE_INVALID_PATH"},
  };
  for (const Case& c : cases) EXPECT_EQ(upload(c.path), c.seen) << c.what;
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(states_.get<FeedbackUploadState>().handles_issued(), 0u);
}

TEST_F(FeedbackUploadCommandTest, AnUploadSendsOneFilePartAndKeepsTheUrl) {
  const std::string bytes = png(kFeedbackImageMaxBytes);
  serve(test::ok_reply(R"({"url":"  https://shots.oss.tevrando.com/a.png  "})"));
  // PNG bytes under a .jpg name: the preview type, the part's content type and the sent name
  // photo.png all follow the bytes, and the user's file name does not leave the machine.
  const auto answer = parse_json(upload(file("named.jpg", bytes), {{"locale", "ja"}}));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ((*answer)["cancelled"], false);
  EXPECT_EQ((*answer)["handle"], 1);
  EXPECT_EQ((*answer)["previewDataUrl"],
            "data:image/png;base64," +
                platform::base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  const auto request = service_.fake.requests().back();
  EXPECT_EQ(request.header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(request.header("x-custom-lang"), "ja");
  ASSERT_EQ(request.form.size(), 1u);
  EXPECT_EQ(request.form[0].name, "file");
  EXPECT_EQ(request.form[0].file_name, "photo.png");
  EXPECT_EQ(request.form[0].content_type, "image/png");
  EXPECT_EQ(request.form[0].content, bytes);
  // The lookup has to use the session's current revision, since the command stored the entry under
  // it. The result also shows that the spaces around the URL in the reply were trimmed.
  auto urls = feedback_upload_urls(states_.get<FeedbackUploadState>(), states_.get<account::AuthState>().revision(), {1}, 5);
  ASSERT_TRUE(urls.ok());
  EXPECT_EQ(urls.value(), std::vector<std::string>{kStored});

  // Discarding: 0 is refused, an unknown handle changes nothing, a pending one goes.
  EXPECT_EQ(discard(0), "INVALID_FEEDBACK_UPLOAD_HANDLE");
  EXPECT_EQ(discard(7), "null");
  EXPECT_EQ(pending(), 1u);
  EXPECT_EQ(discard(1), "null");
  EXPECT_EQ(pending(), 0u);
  EXPECT_FALSE(calls_.answer("discard_feedback_upload", {{"handle", -1}}).ok);
}

TEST_F(FeedbackUploadCommandTest, RepliesThatStoreNothing) {
  // RIFF at offset 0 and WEBP at offset 8 are what mark a WebP file; the rest is filler.
  const fs::path shot = file("shot.webp", "RIFF0000WEBPVP8 " + std::string(30, 'w'));
  struct Case {
    const char* what;
    FakeReply reply;
    std::string seen;
  };
  std::vector<Case> cases;
  cases.push_back({"server message", FakeReply::json(200, R"({"error":3,"message":" 太大 "})"), " 太大 "});
  cases.push_back({"bare error", FakeReply::json(200, R"({"error":3})"), "FEEDBACK_IMAGE_UPLOAD_FAILED"});
  cases.push_back({"no data", FakeReply::json(200, R"({"error":0,"data":null})"), "FEEDBACK_INVALID_RESPONSE"});
  cases.push_back({"no url", test::ok_reply(R"({"url":"  "})"), "FEEDBACK_IMAGE_INVALID_RESPONSE"});
  // 31 characters of address plus 4,070 make 4,101. Scheme and host are acceptable, so the length
  // alone causes the refusal.
  cases.push_back({"long url", test::ok_reply(R"({"url":"https://shots.oss.tevrando.com/)" + std::string(4070, 'a') + "\"}"),
                   "FEEDBACK_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"http url", test::ok_reply(R"({"url":"http://shots.oss.tevrando.com/a.png"})"),
                   "FEEDBACK_IMAGE_URL_REJECTED"});
  // The allowed domain appears here only as the front of another host name, so a check that merely
  // searched for it in the text would accept this URL.
  cases.push_back({"foreign host", test::ok_reply(R"({"url":"https://oss.tevrando.com.evil.example/a.png"})"),
                   "FEEDBACK_IMAGE_URL_REJECTED"});
  cases.push_back({"unavailable", FakeReply::json(503, "{}"), "反馈截图暂不可用（503）"});
  cases.push_back({"no answer", FakeReply::dropped(), "FEEDBACK_IMAGE_NETWORK_ERROR"});
  for (auto& c : cases) {
    // Registering the route again replaces the previous reply. Only the reply is moved out of the
    // case; seen and what are still read below.
    serve(std::move(c.reply));
    EXPECT_EQ(upload(shot), c.seen) << c.what;
  }
  // Nine cases make nine requests, so neither the 503 nor the dropped connection is retried.
  EXPECT_EQ(sent(), cases.size()) << "an upload is sent once";
  EXPECT_EQ(service_.fake.requests().back().form[0].file_name, "photo.webp");
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(states_.get<FeedbackUploadState>().handles_issued(), 0u);

  // Kept for last because the 401 ends the session: the first upload reports it as expired, and
  // the second finds nobody signed in.
  serve(FakeReply::json(401, R"({"error":401})"));
  EXPECT_EQ(upload(shot), "AUTH_EXPIRED");
  EXPECT_EQ(upload(shot), "AUTH_REQUIRED");
}

TEST_F(FeedbackUploadCommandTest, ASessionReplacedWhileTheDialogIsOpenKeepsNothing) {
  serve(test::ok_reply(R"({"url":"https://shots.oss.tevrando.com/a.png"})"));
  const fs::path shot = file("shot.png", png(64));
  ASSERT_EQ(parse_json(upload(shot)).value()["handle"], 1);
  platform_.during = [this] {
    ASSERT_TRUE(account::replace_session(states_.get<account::AuthState>(), "other.session-token-abcdefghij", 7200).ok());
  };
  EXPECT_EQ(upload(shot), "AUTH_SESSION_CHANGED");
  // Without this the next upload would replace the session again and be refused like the one
  // before.
  platform_.during = nullptr;
  EXPECT_EQ(pending(), 1u) << "the refused upload did not get as far as pruning";
  EXPECT_EQ(parse_json(upload(shot)).value()["handle"], 2) << "the refused upload took no number";
  EXPECT_EQ(pending(), 1u) << "the old revision's upload is pruned";
  EXPECT_EQ(discard(2), "null");
  EXPECT_EQ(pending(), 0u);
}

}  // namespace
}  // namespace zuvo::feedback
