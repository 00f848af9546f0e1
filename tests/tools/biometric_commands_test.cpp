// Palm and face photos: the note rule, the upload through the open dialog
// (checks before the session, the session before the dialog, the files a
// user might pick, the multipart form and the reply), and the load of a
// stored photo from a TLS fake service (expired answers, the allow-list, the
// token only to the API origin, statuses, size and kind).
#include "tools/biometric_commands.h"

#include "platform/base64.h"
#include "support/page_view.h"
#include "support/signed_in.h"
#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;
namespace fs = std::filesystem;

// The POST paths for the two photo modules, then the report and image paths used by the load
// tests. kReport ends in 5, the default id of load(), so a record is found only when both agree.
// kImage is served by the same fake service, so counting its requests shows whether a photo was
// downloaded.
constexpr const char* kPalm = "/v1/palmistry";
constexpr const char* kFace = "/v1/physiognomy";
constexpr const char* kReport = "/v1/palmistry/report/5";
constexpr const char* kImage = "/media/palm.png";
const std::string kEmoji = "\xF0\x9F\x96\x90";  // U+1F590, two UTF-16 units

// Only the eight signature bytes are real; the rest is filler up to the size asked for. resize
// also cuts, so png(1) is the single byte 0x89. That is enough here because the tests expect the
// kind to be read from the leading bytes.
std::string png(std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes.resize(size, 'p');
  return bytes;
}

std::string jpeg(std::size_t size) {
  std::string bytes("\xFF\xD8\xFF\xE0", 4);
  bytes.resize(size, 'j');
  return bytes;
}

// Builds the expected preview from the test's own bytes, so comparing against it checks the whole
// content and the detected type, not just that some preview came back.
std::string data_url(std::string_view mime, const std::string& bytes) {
  return "data:" + std::string(mime) + ";base64," +
         platform::base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(BiometricNoteTest, TheNoteIsTrimmedCountedInUtf16UnitsAndKeepsLineBreaks) {
  struct Case {
    std::optional<std::string> text;
    std::string seen;
  };
  // An absent note and a blank one both end as no value. A line break inside the text stays while
  // the tab and breaks at the end go; the control characters BEL, DEL and U+0085 are refused. The
  // limit is 500 UTF-16 units, not bytes: 500 times 注 is 1500 bytes and passes, 250 emoji are 250
  // × 2 = 500 units and pass, and one more "x" makes 501 and fails.
  const Case cases[] = {
      {std::nullopt, "(none)"},
      {"    ", "(none)"},
      {" 看看掌纹\n事业线\t\r\n", "看看掌纹\n事业线"},
      {"注\x07意", "INVALID_BIOMETRIC_MESSAGE"},
      {"注\xC2\x85意", "INVALID_BIOMETRIC_MESSAGE"},
      {"注\x7f意", "INVALID_BIOMETRIC_MESSAGE"},
      {repeat("注", 500), repeat("注", 500)},
      {repeat("注", 501), "INVALID_BIOMETRIC_MESSAGE"},
      {repeat(kEmoji, 250), repeat(kEmoji, 250)},
      {repeat(kEmoji, 250) + "x", "INVALID_BIOMETRIC_MESSAGE"},
  };
  for (const Case& c : cases) {
    // There are two layers to unwrap: the result may hold an error, and a good result may still
    // hold no note. "(none)" marks the second case, so it can't be mistaken for an empty string.
    auto note = normalized_biometric_message(c.text);
    EXPECT_EQ(note ? note->value_or("(none)") : note.error(), c.seen) << c.text.value_or("(absent)").substr(0, 20);
  }
}

// Each test gets a new fixture, so the request and dialog counts start at zero and can be compared
// with exact numbers.
class BiometricUploadTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of its statement, so the bytes are on disk before
  // the path is handed out. Binary mode keeps the "\r\n" in a PNG signature as it is.
  fs::path file(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The dialog's answer has to be set before the call, since the command asks for it while
  // running. A `chosen` of nullopt plays a user who closes the picker, and a missing locale is
  // left out of the arguments rather than sent as null.
  std::string upload(Json input, std::optional<fs::path> chosen, std::optional<std::string> locale = {}) {
    harness_.platform.answer_open_dialogs(std::move(chosen));
    Json args{{"input", std::move(input)}};
    if (locale) args["locale"] = *locale;
    return harness_.call("upload_biometric_image", std::move(args));
  }

  // Input that passes every check by default; keys in `more` are added or replace the defaults, so
  // a test names only what it changes.
  static Json palm(Json more = Json::object()) {
    Json input{{"aiConsent", true}, {"module", "palmistry"}};
    for (auto& [key, value] : more.items()) input[key] = value;
    return input;
  }

  Harness harness_;
  test::TempDir folder_;
};

TEST_F(BiometricUploadTest, InputIsCheckedInOrderAndSignedOutNoDialogOpens) {
  struct Case {
    Json input;
    std::string seen;
  };
  // The first three rows break more than one rule, and the expected code is that of the earliest
  // check: consent, then module, then chart id, then note. The third row, for example, has both
  // baziId 0 and a control character and must report the id.
  const Case cases[] = {
      {{{"aiConsent", false}, {"module", "palm"}}, "BIOMETRIC_CONSENT_REQUIRED"},
      {{{"aiConsent", true}, {"module", "palm"}, {"baziId", 0}}, "INVALID_BIOMETRIC_MODULE"},
      {palm({{"baziId", 0}, {"userMessage", "\x07"}}), "INVALID_BIOMETRIC_BAZI_ID"},
      {palm({{"userMessage", "\x07"}}), "INVALID_BIOMETRIC_MESSAGE"},
  };
  // A usable photo, so that no refusal below can be blamed on the file.
  const fs::path photo = file("photo.png", png(100));
  for (const Case& c : cases) EXPECT_EQ(upload(c.input, photo), c.seen) << c.input.dump();

  // Input and photo are both good here, which leaves the missing session as the only reason to
  // stop. The dialog count of 0 proves that the session is checked before the user is asked for a
  // file.
  Harness signed_out(false);
  signed_out.platform.answer_open_dialogs(photo);
  EXPECT_EQ(signed_out.call("upload_biometric_image", {{"input", palm()}}), "AUTH_REQUIRED");
  EXPECT_EQ(signed_out.platform.open_dialogs_shown(), 0);
  EXPECT_EQ(harness_.platform.open_dialogs_shown(), 0);
  EXPECT_TRUE(harness_.fake.requests().empty());
}

TEST_F(BiometricUploadTest, ClosingThePickerSendsNothing) {
  // Cancelling is an ordinary answer with null fields, not an error code.
  EXPECT_EQ(upload(palm(), std::nullopt), R"({"cancelled":true,"previewDataUrl":null,"record":null})");
  ASSERT_EQ(harness_.platform.open_dialogs_shown(), 1);
  const auto asked = harness_.platform.last_open_dialog();
  ASSERT_TRUE(asked.has_value());
  EXPECT_TRUE(asked->title.empty());
  ASSERT_EQ(asked->filters.size(), 1u);
  EXPECT_EQ(asked->filters[0].name, "JPG, PNG, or WebP image");
  EXPECT_EQ(asked->filters[0].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg", "*.png", "*.webp"}));
  EXPECT_TRUE(harness_.fake.requests().empty());
}

TEST_F(BiometricUploadTest, UnusableFilesAreRefusedBeforeAnyRequest) {
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here. A
  // command that opened it without care would hang this test instead of failing it.
  const fs::path fifo = folder_.path() / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder_.path() / "folder.jpg");
  struct Case {
    const char* what;
    fs::path chosen;
    std::string seen;
  };
  // The folder and the pipe carry accepted extensions, yet are refused with the size code, as
  // things that are not regular files. The last row shows that the extension does not decide the
  // type: GIF bytes under a .jpg name are refused.
  const Case cases[] = {
      {"relative path", "photo.png", "BIOMETRIC_IMAGE_INVALID_PATH"},
      {"empty path", fs::path(), "BIOMETRIC_IMAGE_INVALID_PATH"},
      {"missing file", folder_.path() / "missing.png", "BIOMETRIC_IMAGE_READ_FAILED"},
      {"a folder", folder_.path() / "folder.jpg", "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"a pipe, not waited on", fifo, "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"0 bytes", file("empty.png", ""), "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"8 MiB and a byte", file("large.png", png(kBiometricImageMaxBytes + 1)), "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"GIF named .jpg", file("photo.jpg", "GIF89a" + std::string(100, 'g')), "BIOMETRIC_IMAGE_INVALID_TYPE"},
  };
  for (const Case& c : cases) EXPECT_EQ(upload(palm(), c.chosen), c.seen) << c.what;
  EXPECT_TRUE(harness_.fake.requests().empty());
}

TEST_F(BiometricUploadTest, TheFormCarriesThePartsInOrderAndThePhotoByItsBytes) {
  // The reply has two ids, 31 inside `record` and 99 beside it; the summary must take the inner
  // one.
  harness_.fake.on("POST", kFace, ok_data(R"({"record":{"id":31,"status":0,"imageUrl":"https://x/p"},"id":99})"));
  const std::string bytes = png(300);
  // PNG bytes under a .jpg name, a padded module, a padded note and an unknown key. The upload
  // must go to the face path, name the file after its bytes, trim the note and drop the extra key.
  const std::string reply = upload({{"aiConsent", true},
                                    {"module", " physiognomy "},
                                    {"baziId", 12},
                                    {"userMessage", "  看看面相 "},
                                    {"other", "ignored"}},
                                   file("photo.jpg", bytes), "zh-Hant");
  // A failure would come back as a bare code, which is not JSON, so the upload must have succeeded
  // for the checks below to run.
  const Json summary = Json::parse(reply);
  EXPECT_EQ(summary["cancelled"], false);
  EXPECT_EQ(summary["previewDataUrl"], data_url("image/png", bytes));
  EXPECT_EQ(summary["record"]["id"], 31) << "the inner record";
  EXPECT_EQ(summary["record"]["hasImage"], true);

  auto posts = harness_.fake.requests("POST", kFace);
  ASSERT_EQ(posts.size(), 1u);
  const auto& form = posts[0].form;
  // The parts are recorded in the order sent, so checking them by index also checks their order.
  // The size is asserted first because the indexing below relies on it.
  ASSERT_EQ(form.size(), 4u);
  EXPECT_EQ(form[0].name, "image");
  EXPECT_EQ(form[0].file_name, "photo.png");
  EXPECT_EQ(form[0].content_type, "image/png");
  EXPECT_EQ(form[0].content, bytes);
  EXPECT_EQ(form[1].name, "language");
  // The form carries the locale in lower case, while the x-custom-lang header keeps the spelling
  // it was given.
  EXPECT_EQ(form[1].content, "zh-hant");
  EXPECT_EQ(form[2].name, "baziId");
  EXPECT_EQ(form[2].content, "12");
  EXPECT_EQ(form[3].name, "userMessage");
  EXPECT_EQ(form[3].content, "看看面相");
  EXPECT_EQ(posts[0].header("x-custom-lang"), "zh-Hant");
  EXPECT_EQ(posts[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(posts[0].header("x-platform"), "macos");
  // The boundary is not fixed, so only the start of the value is compared; rfind from position 0
  // returns 0 just when the text begins with that prefix.
  EXPECT_EQ(posts[0].header("content-type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);

  // No locale, no chart and a blank note: the default language and two parts.
  harness_.fake.on("POST", kPalm, ok_data(R"({"id":"8"})"));
  // Exactly the maximum size, which must still be accepted; one byte more is refused in the test
  // above. This reply also has no `record` wrapper and gives its id as the string "8", which is
  // read as the number 8.
  const std::string largest = jpeg(kBiometricImageMaxBytes);
  const Json second = Json::parse(upload(palm({{"userMessage", "   "}}), file("CAMERA.JPEG", largest)));
  EXPECT_EQ(second["record"]["id"], 8);
  EXPECT_EQ(second["previewDataUrl"], data_url("image/jpeg", largest));
  posts = harness_.fake.requests("POST", kPalm);
  ASSERT_EQ(posts.size(), 1u);
  ASSERT_EQ(posts[0].form.size(), 2u);
  EXPECT_EQ(posts[0].form[0].file_name, "photo.jpg");
  EXPECT_EQ(posts[0].form[0].content.size(), kBiometricImageMaxBytes);
  EXPECT_EQ(posts[0].form[1].content, "zh-hans");
  EXPECT_EQ(posts[0].header("x-custom-lang"), "zh-Hans");
}

TEST_F(BiometricUploadTest, RepliesAndFailuresHaveTheirAnswersAndAreNeverResent) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string seen;
  };
  // A service message is passed on untrimmed, but one that is blank or longer than 240 characters
  // gives way to the general code. The HTTP status 500 shows up inside its message.
  const Case cases[] = {
      {"message kept as sent", FakeReply::json(200, R"({"error":6,"message":" 照片不清晰 "})"), " 照片不清晰 "},
      {"blank message", FakeReply::json(200, R"({"error":6,"message":"  "})"), "BIOMETRIC_UPLOAD_FAILED"},
      {"message over 240", FakeReply::json(200, R"({"error":6,"message":")" + repeat("长", 241) + R"("})"),
       "BIOMETRIC_UPLOAD_FAILED"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "BIOMETRIC_UPLOAD_INVALID_RESPONSE"},
      {"data without an id", ok_data(R"({"record":{"status":1}})"), "BIOMETRIC_UPLOAD_INVALID_RESPONSE"},
      {"error status", FakeReply::json(500, "{}"), "手相照片上传暂不可用（500）"},
      {"no answer", FakeReply::dropped(), "BIOMETRIC_UPLOAD_NETWORK_ERROR"},
      {"signed out meanwhile", FakeReply::json(401, "{}"), "AUTH_EXPIRED"},  // last: it ends the session
  };
  // The explicit length of 16 is needed because the header holds three zero bytes; without it the
  // string would end after "RIFF\x10", 5 bytes in, and no longer look like WebP.
  const fs::path photo = file("palm.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(50, 'w'));
  std::size_t sent = 0;
  for (const Case& c : cases) {
    harness_.fake.on("POST", kPalm, c.reply);
    EXPECT_EQ(upload(palm(), photo), c.seen) << c.what;
    // The service keeps its record across rows, so the expected total grows by one each time. A
    // retry after the dropped connection or the 500 would push it past `sent`.
    EXPECT_EQ(harness_.fake.requests("POST", kPalm).size(), ++sent) << "sent once: " << c.what;
  }
  EXPECT_EQ(harness_.fake.requests("POST", kPalm).back().form[0].file_name, "photo.webp");
}

// ---- the stored photo ----

class BiometricLoadTest : public ::testing::Test {
 protected:
  // Uses TLS because photo URLs must be https. The host policy is filled in here, in the body,
  // since it is derived from app_, which has to exist first.
  BiometricLoadTest() : fake_(test::FakeService::Tls) {
    // "localhost" stands in for an image host other than the API origin.
    hosts_ = service::biometric_image_hosts(app_);
    hosts_.hosts.push_back("localhost");
    // The fake service does not listen on the usual https port, so the policy is given its real
    // one; the port 8443 row below stays refused.
    hosts_.https_port = static_cast<unsigned>(fake_.port());
  }

  std::string on_api(std::string_view path = kImage) const { return fake_.origin() + std::string(path); }
  // The same server and path as on_api(), under another host name that the test certificate also
  // covers. Both kinds of request land in one record, and only the host differs.
  std::string elsewhere() const { return "https://localhost:" + std::to_string(fake_.port()) + kImage; }

  // Scripts the report and then runs the load directly, without the dispatcher, so the test can
  // pass its own host policy. The record is wrapped in `record`; a test that needs another report
  // shape must script it and call the function itself.
  std::string load(const Json& record, std::optional<std::string> locale = {}, std::int64_t id = 5) {
    fake_.on("GET", kReport, ok_data(Json{{"record", record}}.dump()));
    return test::seen_by_page(load_biometric_image_state(app_, session_.state, "palmistry", id, locale, hosts_));
  }
  std::string load_url(const std::string& url) { return load(Json{{"id", 5}, {"imageUrl", url}}); }

  // The order matters: members are built as declared, and app_ reads the folder, the origin and
  // the CA file of the two above it.
  test::TempDir config_;
  test::FakeService fake_;
  shell::AppHandle app_{config_.path(), fake_.origin(), fake_.ca_file()};
  test::MemorySession session_{kToken};
  service::ImageHostPolicy hosts_;
};

std::string image_reply(const std::string& bytes) {
  return Json{{"dataUrl", data_url("image/png", bytes)}, {"expired", false}}.dump();
}
// An expired photo is a successful answer without data, which the tests keep apart from the error
// codes for a failed load.
const std::string kExpired = R"({"dataUrl":null,"expired":true})";

TEST_F(BiometricLoadTest, TheTokenGoesOnlyToTheApiOrigin) {
  const std::string bytes = png(200);
  fake_.on("GET", kImage, FakeReply::text(200, bytes, "image/png"));
  // This record spells the key `image_url`, while load_url() uses `imageUrl`; both are read.
  EXPECT_EQ(load({{"id", 5}, {"image_url", on_api()}}, "en"), image_reply(bytes));
  auto report = fake_.requests("GET", kReport);
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(report[0].header("x-custom-lang"), "en");
  auto seen = fake_.requests("GET", kImage);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);

  // The second download is at index 1, since the first is still on record. It must lack not only
  // the token but also the app's own headers.
  EXPECT_EQ(load_url(elsewhere()), image_reply(bytes));
  seen = fake_.requests("GET", kImage);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].header("authorization").has_value()) << "another image host never gets the token";
  EXPECT_FALSE(seen[1].header("x-platform").has_value()) << "a plain GET";
  EXPECT_FALSE(seen[1].header("x-custom-lang").has_value());
  EXPECT_FALSE(seen[1].header("x-client-installation-id").has_value());
}

TEST_F(BiometricLoadTest, DeletedOrMissingPhotosAndRejectedUrlsFetchNothing) {
  struct Case {
    const char* what;
    Json record;
    std::string seen;
  };
  const std::string port = std::to_string(fake_.port());
  // In the first row the deletion mark wins over a URL that would work. The last four rows each
  // give a URL the policy must refuse, for its scheme, user name, port or host, and they end in an
  // error rather than in an expired photo.
  const Case cases[] = {
      {"deleted", {{"id", 5}, {"imageUrl", on_api()}, {"imageDeletedAt", "2024-01-01"}}, kExpired},
      {"no URL", {{"id", 5}}, kExpired},
      {"blank URL", {{"id", 5}, {"imageUrl", " "}}, kExpired},
      {"http", {{"imageUrl", "http://localhost:" + port + kImage}}, "BIOMETRIC_IMAGE_URL_REJECTED"},
      {"user information", {{"imageUrl", "https://user@localhost:" + port + kImage}}, "BIOMETRIC_IMAGE_URL_REJECTED"},
      {"port 8443", {{"imageUrl", "https://localhost:8443/a.png"}}, "BIOMETRIC_IMAGE_URL_REJECTED"},
      {"foreign host", {{"imageUrl", "https://evil.example/a.png"}}, "BIOMETRIC_IMAGE_URL_REJECTED"},
  };
  for (const Case& c : cases) EXPECT_EQ(load(c.record), c.seen) << c.what;
  EXPECT_TRUE(fake_.requests("GET", kImage).empty());
  // The record without the "record" wrapper is read as it is.
  fake_.on("GET", kReport, ok_data(R"({"id":5,"imageDeletedAt":"x"})"));
  // Called directly because load() would add the wrapper this case does without.
  EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, session_.state, "palmistry", 5, {}, hosts_)), kExpired);
}

TEST_F(BiometricLoadTest, StatusSizeAndKindDecideTheAnswer) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string seen;
  };
  // One byte gets past the check for an empty body but is too short for any known signature, so
  // the answer is about the type, not the size.
  const std::string one = png(1).substr(0, 1);
  // A 401 from the image is a plain load failure, unlike one from the report, which ends the
  // session. An oversized body gives two codes: INVALID_SIZE when its length is found out only by
  // reading, LOAD_FAILED when Content-Length announces it. The endless reply stops only when the
  // client leaves, so the limit must apply during the download. The truncated one announces 200
  // bytes and sends 100.
  const Case cases[] = {
      {"403", FakeReply::text(403, ""), kExpired},
      {"404", FakeReply::text(404, "gone"), kExpired},
      {"410", FakeReply::text(410, ""), kExpired},
      {"401", FakeReply::text(401, ""), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"500", FakeReply::text(500, png(100)), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"redirect", FakeReply::redirect(kImage), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"empty body", FakeReply::text(200, ""), "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"one byte, no kind", FakeReply::text(200, one), "BIOMETRIC_IMAGE_INVALID_TYPE"},
      {"GIF served as PNG", FakeReply::text(200, "GIF89a" + std::string(50, 'g'), "image/png"),
       "BIOMETRIC_IMAGE_INVALID_TYPE"},
      {"endless without a length", FakeReply::endless(false), "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"8 MiB and a byte, chunked", FakeReply::text(200, png(kBiometricImageMaxBytes + 1)).chunked(),
       "BIOMETRIC_IMAGE_INVALID_SIZE"},
      {"Content-Length 9,000,000", FakeReply::text(200, png(9'000'000)), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"1 TiB announced, never sent", FakeReply::endless(true), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"broken transfer", FakeReply::truncated(png(100)), "BIOMETRIC_IMAGE_LOAD_FAILED"},
      {"no answer", FakeReply::dropped(), "BIOMETRIC_IMAGE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    fake_.on("GET", kImage, c.reply);
    EXPECT_EQ(load_url(on_api()), c.seen) << c.what;
    EXPECT_TRUE(account::stored_session_snapshot(session_.state).ok()) << "the session stays: " << c.what;
  }
  // One request per row also shows that the redirect was not followed: it points back at kImage,
  // so following it would have been counted here.
  EXPECT_EQ(fake_.requests("GET", kImage).size(), std::size(cases)) << "the download is never repeated";

  const std::string largest = png(kBiometricImageMaxBytes);
  // The largest allowed photo with a type header that says nothing about images; the answer is
  // still image/png, taken from the bytes.
  fake_.on("GET", kImage, FakeReply::text(200, largest, "application/octet-stream"));
  EXPECT_EQ(load_url(elsewhere()), image_reply(largest));
}

TEST_F(BiometricLoadTest, TheRecordFetchFailsFirst) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string seen;
  };
  // A 404 here is an error with its status in the text, whereas a 404 for the image itself means
  // the photo has expired.
  const Case cases[] = {
      {"refusal", FakeReply::json(200, R"({"error":4,"message":" 记录不存在"})"), " 记录不存在"},
      {"blank refusal", FakeReply::json(200, R"({"error":4})"), "BIOMETRIC_REPORT_LOAD_FAILED"},
      {"no data", FakeReply::json(200, R"({"error":0,"data":null})"), "BIOMETRIC_REPORT_INVALID_RESPONSE"},
      {"error status", FakeReply::json(404, "{}"), "手相报告暂不可用（404）"},
      {"no answer", FakeReply::dropped(), "BIOMETRIC_REPORT_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    fake_.on("GET", kReport, c.reply);
    // load() is not used because it would replace the reply just scripted with a good one.
    EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, session_.state, "palmistry", 5, {}, hosts_)), c.seen)
        << c.what;
  }
  // Module names are matched with their case, so a capital P is refused.
  EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, session_.state, "Palmistry", 5, {}, hosts_)),
            "INVALID_BIOMETRIC_MODULE");
  test::MemorySession signed_out(kToken, false);
  // Id 0 and no session are both wrong, and the id is reported. With id 5 in the next call, only
  // the missing session is left to report.
  EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, signed_out.state, "palmistry", 0, {}, hosts_)),
            "INVALID_BIOMETRIC_RECORD_ID")
      << "the id before the session";
  EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, signed_out.state, "palmistry", 5, {}, hosts_)),
            "AUTH_REQUIRED");
  // Kept for last because a 401 on the report ends the session that the earlier calls depend on.
  fake_.on("GET", kReport, FakeReply::json(401, "{}"));
  EXPECT_EQ(test::seen_by_page(load_biometric_image_state(app_, session_.state, "palmistry", 5, {}, hosts_)),
            "AUTH_EXPIRED");
  EXPECT_TRUE(fake_.requests("GET", kImage).empty());
}

}  // namespace
}  // namespace zuvo::tools
