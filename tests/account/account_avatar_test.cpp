// The avatar: the download of the stored image (allow-list, token only to the
// API origin, statuses, size and kind, an announced length refused unread)
// from a TLS fake service, and the replacement through the open dialog with
// the files a user might pick.
#include "account/account_avatar.h"

#include "platform/base64.h"

#include "account_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace zuvo::account {
namespace {

using namespace account_test;
using test::FakeReply;
namespace fs = std::filesystem;

constexpr std::string_view kUpdate = "/v1/users/update_user";
// Both on_api() and elsewhere() end in this path, so the fake records downloads through either
// host name in one list.
constexpr std::string_view kImage = "/media/avatar";

// Only the eight signature bytes are real and the rest is filler, so png(63) is the signature plus
// 55 letters. Sizes under 8 would cut the signature.
std::string png(std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes.resize(size, 'p');
  return bytes;
}

// GIF is a real image format that the avatar code does not accept, which separates "not an
// accepted kind" from "not an image".
std::string gif(std::size_t size) {
  std::string bytes = "GIF89a";
  bytes.resize(size, 'g');
  return bytes;
}

std::string data_url(std::string_view mime, const std::string& bytes) {
  return "data:" + std::string(mime) + ";base64," +
         platform::base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// The text is compared as a whole, so key order and spacing count. The URL goes in unescaped,
// which works because a base64 data URL holds no quotes or backslashes.
std::string avatar_reply(const std::string& url) {
  return R"({"dataUrl":")" + url + R"("})";
}

// The header says image/png whatever the bytes are, so the GIF case below can only be refused by
// looking at the content.
FakeReply image(std::string bytes) {
  return FakeReply::text(200, std::move(bytes), "image/png");
}

// One TLS server is reached under two names, the API origin and localhost. Tests choose the name
// through on_api() or elsewhere() and then inspect the same request log.
class AccountAvatarLoadTest : public ::testing::Test {
 protected:
  AccountAvatarLoadTest() : service_(test::FakeService::Tls) {
    // Besides the API origin, "localhost" stands in for an image host of another party.
    hosts_ = account_avatar_hosts(service_.app);
    hosts_.hosts.push_back("localhost");
    // elsewhere() takes its port from the same fake, so the policy and the URL agree on whichever
    // port the server listens on.
    hosts_.https_port = static_cast<unsigned>(service_.fake.port());
  }

  std::string on_api(std::string_view path = kImage) const { return service_.fake.origin() + std::string(path); }
  std::string elsewhere() const { return "https://localhost:" + std::to_string(service_.fake.port()) + "/media/avatar"; }

  // Runs the whole path: installs a profile naming the avatar, signs in with a fresh session, and
  // returns what the page would see, either the JSON text or an error code. It replaces the
  // profile reply on each call.
  std::string load(std::optional<std::string> avatar, std::optional<std::string> locale = {}) {
    // No avatar gives a user object without the key, which is a different input from a blank
    // string.
    const Json user = avatar ? Json{{"avatar", *avatar}} : Json::object();
    service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(user.dump())));
    Session session;
    return seen_by_page(load_account_avatar_state(service_.app, session.state, locale, hosts_));
  }

  Service service_;
  service::ImageHostPolicy hosts_;
};

TEST_F(AccountAvatarLoadTest, TheTokenGoesOnlyToTheApiOrigin) {
  const std::string bytes = png(200);
  service_.fake.on("GET", std::string(kImage), image(bytes));
  EXPECT_EQ(load(on_api(), "en"), avatar_reply(data_url("image/png", bytes)));
  // The log keeps growing over the test, so the first download is entry 0 here and the second load
  // below adds entry 1.
  auto seen = service_.fake.requests("GET", kImage);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(service_.fake.requests("GET", kUserInfo).back().header("x-custom-lang"), "en");

  EXPECT_EQ(load(elsewhere()), avatar_reply(data_url("image/png", bytes)));
  seen = service_.fake.requests("GET", kImage);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].header("authorization").has_value()) << "another image host never gets the token";
  EXPECT_FALSE(seen[1].header("x-platform").has_value()) << "a plain GET";
  EXPECT_FALSE(seen[1].header("x-custom-lang").has_value());
  EXPECT_FALSE(seen[1].header("x-client-installation-id").has_value());
}

// An absent or blank avatar is a normal answer with a null image, while a URL that breaks the
// policy is an error.
TEST_F(AccountAvatarLoadTest, NoAvatarOrARejectedUrlFetchesNothing) {
  struct Case {
    std::optional<std::string> avatar;
    std::string answer;
  };
  // The last URL names the permitted host and port over https, so the user part before the @ is
  // what gets it refused.
  const Case cases[] = {
      {std::nullopt, R"({"dataUrl":null})"},
      {"   ", R"({"dataUrl":null})"},
      {"http://localhost/media/avatar", "ACCOUNT_AVATAR_URL_REJECTED"},
      {"https://evil.example/media/avatar", "ACCOUNT_AVATAR_URL_REJECTED"},
      {"https://user@localhost:" + std::to_string(service_.fake.port()) + "/a", "ACCOUNT_AVATAR_URL_REJECTED"},
  };
  for (const Case& c : cases) EXPECT_EQ(load(c.avatar), c.answer) << c.avatar.value_or("(none)");
  EXPECT_TRUE(service_.fake.requests("GET", kImage).empty());
}

TEST_F(AccountAvatarLoadTest, StatusSizeAndKindDecideTheAnswer) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  const std::string at_least = png(64);
  // 403, 404 and 410 count as having no avatar, but a 500 fails even with a usable PNG as its
  // body. The lower size bound is inclusive: 63 bytes are refused and 64 pass. Bodies sent without
  // a length are measured while reading, hence INVALID_SIZE for them.
  const Case cases[] = {
      {"404", FakeReply::text(404, "gone"), R"({"dataUrl":null})"},
      {"403", FakeReply::text(403, ""), R"({"dataUrl":null})"},
      {"410", FakeReply::text(410, ""), R"({"dataUrl":null})"},
      {"500", FakeReply::text(500, png(100)), "ACCOUNT_AVATAR_LOAD_FAILED"},
      {"redirect", FakeReply::redirect("/media/other"), "ACCOUNT_AVATAR_LOAD_FAILED"},
      {"63-byte PNG", image(png(63)), "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"64-byte PNG", image(at_least), avatar_reply(data_url("image/png", at_least))},
      {"GIF", image(gif(100)), "ACCOUNT_AVATAR_INVALID_TYPE"},
      {"endless without a length", FakeReply::endless(false), "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"5 MiB and a byte, chunked", image(png(kAvatarMaxBytes + 1)).chunked(), "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"broken transfer", FakeReply::truncated(png(100)), "ACCOUNT_AVATAR_LOAD_FAILED"},
      {"no answer", FakeReply::dropped(), "ACCOUNT_AVATAR_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", std::string(kImage), c.reply);
    EXPECT_EQ(load(elsewhere()), c.answer) << c.what;
  }
  EXPECT_EQ(service_.fake.requests("GET", kImage).size(), std::size(cases)) << "the download is never repeated";

  // The upper bound is inclusive too: exactly kAvatarMaxBytes passes, where one byte more was
  // refused in the table.
  const std::string largest = png(kAvatarMaxBytes);
  service_.fake.on("GET", std::string(kImage), image(largest));
  EXPECT_EQ(load(elsewhere()), avatar_reply(data_url("image/png", largest)));
}

TEST_F(AccountAvatarLoadTest, AnAnnouncedLengthOverTheCapIsRefusedUnread) {
  // 1 TiB announced and streamed without end: refused from the headers alone.
  service_.fake.on("GET", std::string(kImage), FakeReply::endless(true));
  // The body has no end, so getting an answer at all shows that the code did not try to read it to
  // the finish.
  EXPECT_EQ(load(on_api()), "ACCOUNT_AVATAR_LOAD_FAILED");
  // The same bytes sent chunked answer INVALID_SIZE in the test above. With the length announced
  // the refusal comes earlier and carries the load failure code instead.
  FakeReply announced = image(png(kAvatarMaxBytes + 1));
  service_.fake.on("GET", std::string(kImage), std::move(announced));
  EXPECT_EQ(load(on_api()), "ACCOUNT_AVATAR_LOAD_FAILED");
}

TEST_F(AccountAvatarLoadTest, TheProfileReadFailsFirst) {
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(401, "{}"));
  Session session;
  // Called directly because load() would overwrite the 401 with a good profile.
  EXPECT_EQ(seen_by_page(load_account_avatar_state(service_.app, session.state, {}, hosts_)), "AUTH_EXPIRED");
  Session signed_out(false);
  EXPECT_EQ(seen_by_page(load_account_avatar_state(service_.app, signed_out.state, {}, hosts_)), "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests("GET", kImage).empty());
}

// Real files in a temporary folder are handed to the command through a scripted dialog, so path,
// size and content checks run against the file system.
class AccountAvatarUpdateTest : public ::testing::Test {
 protected:
  fs::path file(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_.path() / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The dialog's answer has to be scripted before the command runs, since the command opens the
  // dialog itself. An empty optional means the user closed it.
  std::string pick(std::optional<fs::path> chosen, Session& session, std::optional<std::string> locale = {}) {
    platform_.answer_open_dialogs(std::move(chosen));
    return seen_by_page(update_account_avatar_state(service_.app, session.state, platform_, locale));
  }
  std::string pick(std::optional<fs::path> chosen) {
    Session session;
    return pick(std::move(chosen), session);
  }

  Service service_;
  test::TempDir folder_;
  shell::HeadlessPlatform platform_;
};

TEST_F(AccountAvatarUpdateTest, SignedOutNoDialogOpens) {
  Session signed_out(false);
  // The file is a usable one, so the missing session is the only reason left for the refusal.
  EXPECT_EQ(pick(file("a.png", png(100)), signed_out), "AUTH_REQUIRED");
  EXPECT_EQ(platform_.open_dialogs_shown(), 0);
}

TEST_F(AccountAvatarUpdateTest, ClosingTheDialogSendsNothing) {
  EXPECT_EQ(pick(std::nullopt), R"({"cancelled":true,"dataUrl":null})");
  ASSERT_EQ(platform_.open_dialogs_shown(), 1);
  const auto asked = platform_.last_open_dialog();
  ASSERT_TRUE(asked.has_value());
  // Stops the test here if the list is empty, because the next lines index its first entry.
  ASSERT_EQ(asked->filters.size(), 1u);
  EXPECT_EQ(asked->filters[0].name, "JPG, PNG, or WebP image");
  EXPECT_EQ(asked->filters[0].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg", "*.png", "*.webp"}));
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountAvatarUpdateTest, UnusableFilesAreRefusedBeforeAnyRequest) {
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
  // Code that simply opened the chosen path would hang the test.
  const fs::path fifo = folder_.path() / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder_.path() / "folder.png");
  struct Case {
    const char* what;
    fs::path chosen;
    std::string answer;
  };
  // Each file is created while the table is built, before the first pick. The GIF has 100 bytes,
  // well inside the size limits, so its kind decides.
  const Case cases[] = {
      {"relative path", "avatar.png", "ACCOUNT_AVATAR_INVALID_PATH"},
      {"empty path", fs::path(), "ACCOUNT_AVATAR_INVALID_PATH"},
      {"missing file", folder_.path() / "missing.png", "ACCOUNT_AVATAR_READ_FAILED"},
      {"a folder", folder_.path() / "folder.png", "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"a pipe, not waited on", fifo, "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"63 bytes", file("small.png", png(63)), "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"5 MiB and a byte", file("large.png", png(kAvatarMaxBytes + 1)), "ACCOUNT_AVATAR_INVALID_SIZE"},
      {"GIF named .png", file("moving.png", gif(100)), "ACCOUNT_AVATAR_INVALID_TYPE"},
  };
  for (const Case& c : cases) EXPECT_EQ(pick(c.chosen), c.answer) << c.what;
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountAvatarUpdateTest, TheImageIsSentAsADataUrlByItsBytesNotItsName) {
  service_.fake.on("POST", std::string(kUpdate), FakeReply::json(200, R"({"error":0})"));
  const std::string bytes = png(64);
  Session session;
  const std::string expected = data_url("image/png", bytes);
  EXPECT_EQ(pick(file("photo.jpg", bytes), session, "ko"), R"({"cancelled":false,"dataUrl":")" + expected + R"("})");
  const auto posts = service_.fake.requests("POST", kUpdate);
  ASSERT_EQ(posts.size(), 1u);
  // The service receives the very data URL that the page gets back.
  EXPECT_EQ(posts[0].body, R"({"avatar":")" + expected + R"("})");
  EXPECT_EQ(posts[0].header("content-type"), "application/json");
  EXPECT_EQ(posts[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(posts[0].header("x-custom-lang"), "ko");
  EXPECT_TRUE(service_.fake.requests("GET", kUserInfo).empty()) << "the profile is not read again";

  // Four signature bytes plus filler add up to exactly kAvatarMaxBytes, so this covers the upper
  // bound and an upper-case extension together.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(kAvatarMaxBytes - 4, 'j');
  Session other;
  // An error code is not valid JSON, so a refusal would make the parse throw and fail the test.
  const Json largest = Json::parse(pick(file("camera.JPG", jpeg), other));
  EXPECT_EQ(largest["dataUrl"], data_url("image/jpeg", jpeg));
}

TEST_F(AccountAvatarUpdateTest, ServiceRefusalsHaveTheirAnswers) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // A service message is passed on with its surrounding blanks, but one of 241 characters is too
  // long and gives way to the general code. A status without a message is put into the text, as
  // with 413.
  const Case cases[] = {
      {"message", FakeReply::json(200, R"({"error":6,"message":" 图片违规 "})"), " 图片违规 "},
      {"long message", FakeReply::json(200, R"({"error":6,"message":")" + std::string(241, 'x') + R"("})"),
       "ACCOUNT_AVATAR_UPDATE_FAILED"},
      {"error status", FakeReply::json(413, "{}"), "头像更新暂不可用（413）"},
      {"no answer", FakeReply::dropped(), "ACCOUNT_AVATAR_UPDATE_NETWORK_ERROR"},
      {"401", FakeReply::json(401, "{}"), "AUTH_EXPIRED"},
  };
  // The header holds NUL bytes, so its length of 12 must be given; without it the string would end
  // after five bytes. With the filler the file has 112 bytes.
  const fs::path chosen = file("a.webp", std::string("RIFF\x10\0\0\0WEBP", 12) + std::string(100, 'w'));
  for (const Case& c : cases) {
    service_.fake.on("POST", std::string(kUpdate), c.reply);
    EXPECT_EQ(pick(chosen), c.answer) << c.what;
  }
  EXPECT_EQ(service_.fake.requests("POST", kUpdate).size(), std::size(cases)) << "never repeated";
}

TEST_F(AccountAvatarUpdateTest, ThePageReachesTheCommandWithTheScriptedDialog) {
  service_.fake.on("POST", std::string(kUpdate), FakeReply::json(200, R"({"error":0})"));
  Session session;
  AccountPage page(service_.app, session, platform_);
  platform_.answer_open_dialogs(file("a.png", png(80)));
  // Goes in by command name as the page does, with no locale argument. The reply holds parsed JSON
  // here, not the text that pick() returns.
  const shell::Reply reply = page.call("update_account_avatar", Json::object());
  ASSERT_TRUE(reply.ok) << reply.value;
  EXPECT_EQ(reply.value["cancelled"], false);
  EXPECT_EQ(reply.value["dataUrl"], data_url("image/png", png(80)));
}

}  // namespace
}  // namespace zuvo::account
