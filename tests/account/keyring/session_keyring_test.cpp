// The session store on a real gnome-keyring in a private D-Bus session
// (scripts/with-keyring.sh; the binary refuses to run outside it, so the
// user's keyring is never touched). Items are seeded and read back with
// secret-tool, as another program would; the page's commands are run by
// zuvo-dispatch, a fresh process (a restart) each time.
#include "account/session_commands.h"
#include "account/session_keychain.h"
#include "account/session_store.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::account {

using namespace service;
namespace {

using test::FakeReply;
using test::FakeService;

// Differs from the bearer tokens the other suites use, and renewal replies carry kNewToken, so a
// search for either value tells which session a file or a reply holds.
const std::string kToken = "keyring.session-token-0123456789";
const std::string kNewToken = "keyring.renewed-token-abcdefghij";
// These attributes are the item's identity: store, lookup, search and clear below take the same
// string. They have to match what the session store itself writes, otherwise seeded items would be
// invisible to it and its own items invisible to secret-tool.
const std::string kAttributes = "service org.ferulcade.native.app.zuvo account access-token";

// The -1 default cannot be mistaken for a real exit code, which lies in 0 to 255. It is what a
// caller sees when the pipe could not be opened or the command did not exit normally.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs a fixed shell command line, feeding `input`; captures stdout.
Outcome run(const std::string& command, const std::optional<std::string>& input = std::nullopt) {
  const std::string out_file = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/command.out";
  // A pipe opened for writing carries only the command's stdin, so stdout is sent to a file
  // instead. The redirect is appended last, which still works for commands that already end in
  // their own 2>/dev/null.
  FILE* pipe = popen((command + " >" + out_file).c_str(), "w");
  if (pipe == nullptr) return {};
  if (input) std::fwrite(input->data(), 1, input->size(), pipe);
  // Closing the pipe gives the command end-of-file on stdin, which secret-tool store needs to
  // finish reading the secret, and then waits for it to exit. The output file is therefore
  // complete before it is read.
  const int status = pclose(pipe);
  std::ifstream in(out_file, std::ios::binary);
  Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
  // The output of a lookup is the token itself, and this file lies under XDG_RUNTIME_DIR, one of
  // the folders plain_files_holding searches. Left behind, it would make those checks fail on the
  // test's own leftovers.
  std::filesystem::remove(out_file);
  return r;
}

// The text goes in through stdin, so it needs no shell quoting and is stored byte for byte.
// Storing under attributes that already exist replaces that item, which lets a loop seed one text
// after another.
void seed(const std::string& text) {
  ASSERT_EQ(run("secret-tool store --label=seed " + kAttributes, text).status, 0);
}

// The item's text as secret-tool reads it; nothing when there is none.
std::optional<std::string> item_text() {
  // A non-zero exit of any kind becomes nullopt. On success the output is returned unchanged, so
  // callers can compare it with the exact text that was stored.
  Outcome r = run("secret-tool lookup " + kAttributes + " 2>/dev/null");
  if (r.status != 0) return std::nullopt;
  return r.out;
}

std::size_t item_count() {
  Outcome r = run("secret-tool search --all " + kAttributes + " 2>/dev/null");
  std::size_t n = 0;
  // secret-tool prints one "label = " line for an item it finds, so the matches are the item
  // count. Searching on from at + 1 steps past the current match; starting at `at` again would
  // never end.
  for (std::size_t at = r.out.find("label = "); at != std::string::npos; at = r.out.find("label = ", at + 1)) ++n;
  return n;
}

// The arguments are wrapped in single quotes for the shell, so the JSON may hold double quotes but
// no single quote. The origin and the name are not quoted at all and must be plain words.
Outcome dispatch(const std::string& origin, const std::string& name, const std::string& args) {
  return run(std::string(ZUVO_DISPATCH_TOOL) + " --api-origin " + origin + " " + name + " '" + args + "'");
}

// Every file under the private home and XDG folders that holds `needle`.
std::vector<std::string> plain_files_holding(const std::string& needle) {
  std::vector<std::string> found;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const char* dir = std::getenv(var);
    if (dir == nullptr) continue;
    std::error_code ec;
    // The error_code overloads make an unreadable folder end the walk of that root instead of
    // throwing. A root nested in another is searched twice, so a path can be listed twice; the
    // callers just test for an empty result.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      if (bytes.find(needle) != std::string::npos) found.push_back(it->path().string());
    }
  }
  return found;
}

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* inside = std::getenv("ZUVO_KEYRING_INSIDE");
    if (inside == nullptr || std::string(inside) != "1") {
      // GTEST_FAIL returns from SetUp, so the clear below is not reached, and googletest skips the
      // test body after a fatal failure here. Nothing touches a keyring unless the variable is
      // exactly "1".
      GTEST_FAIL() << "run through scripts/with-keyring.sh: these tests write to the keyring";
    }
    // Starts each test without an item from the one before. The outcome is ignored on purpose: the
    // same fixture serves the suite that has no secret service, where this command cannot succeed.
    run("secret-tool clear " + kAttributes + " 2>/dev/null");
  }

  test::TempDir config_;
};

using KeyringSessionStore = KeyringTest;
using LockedKeyring = KeyringTest;
using NoSecretService = KeyringTest;

TEST_F(KeyringSessionStore, ASavedSessionOutlivesARestartUntilSignOut) {
  {
    // The scope destroys this state before the checks below, so whatever the later AuthState finds
    // must have come from the keyring and not from memory.
    AuthState first;
    ASSERT_TRUE(replace_session(first, kToken, 3600).ok());
  }
  const auto stored = item_text();
  ASSERT_TRUE(stored.has_value());
  auto read = read_stored_session(*stored);
  ASSERT_TRUE(read.has_value()) << "the JSON form: " << *stored;
  // Parsing the item and writing it again must give the same bytes, which fixes the stored form as
  // well as its values.
  EXPECT_EQ(*stored, stored_session_json(*read)) << "compact, keys in order";
  EXPECT_EQ(read->token, kToken);
  EXPECT_TRUE(plain_files_holding(kToken).empty()) << "only the keyring's encrypted file holds it";

  AuthState restarted;
  auto snapshot = stored_session_snapshot(restarted);
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  EXPECT_EQ(snapshot->session.token, kToken);
  EXPECT_EQ(snapshot->session.expires_at_unix_seconds, read->expires_at_unix_seconds);
  EXPECT_EQ(saved_session_present(restarted).value(), true);

  ASSERT_TRUE(sign_out_session(restarted).ok());
  EXPECT_FALSE(item_text().has_value());
  // Another new state, because the one that signed out could answer from memory. This one has to
  // look in the keyring and find nothing there.
  AuthState again;
  EXPECT_EQ(stored_session_snapshot(again).error(), "AUTH_REQUIRED");
  EXPECT_TRUE(sign_out_session(again).ok()) << "no item counts as deleted";
}

TEST_F(KeyringSessionStore, ABareTokenSeededBySecretToolIsReadAndRenewedIntoTheJsonForm) {
  seed(kToken);
  AuthState state;
  auto snapshot = stored_session_snapshot(state);
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  EXPECT_EQ(snapshot->session.token, kToken);
  // A bare token carries no expiry, so the session counts as present with an unknown end. That
  // unknown end is also why ensure_session_state below renews it straight away.
  EXPECT_FALSE(snapshot->session.expires_at_unix_seconds.has_value());
  EXPECT_EQ(saved_session_present(state).value(), true);

  FakeService fake;
  const shell::AppHandle app{config_.path(), fake.origin(), {}};
  fake.on("POST", "/v1/auth/refresh_token",
          FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"(","expiresIn":3600})"));
  auto renewed = ensure_session_state(app, state, "en");
  ASSERT_TRUE(renewed.ok()) << renewed.error();
  EXPECT_TRUE(renewed->refreshed);
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].header("authorization"), "Bearer " + kToken);

  auto stored = read_stored_session(item_text().value_or(""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->token, kNewToken);
  EXPECT_EQ(stored->expires_at_unix_seconds, renewed->expires_at_unix_seconds);
  EXPECT_EQ(item_count(), 1u) << "the older item was replaced, not joined";
}

TEST_F(KeyringSessionStore, AnUnusableItemReadsAsSignedOutAndStaysInTheKeyring) {
  // Each text breaks the format in a different way: version 2, a token with spaces, a token of 23
  // characters, a repeated token key, a negative expiry, and JSON that does not parse.
  const std::string items[] = {
      R"({"expiresAtUnixSeconds":null,"token":")" + kToken + R"(","version":2})",
      R"({"token":"has a space in the middle of it","version":1})",
      R"({"token":")" + std::string(23, 'x') + R"(","version":1})",
      R"({"token":")" + kToken + R"(","token":")" + kToken + R"(","version":1})",
      R"({"expiresAtUnixSeconds":-5,"token":")" + kToken + R"(","version":1})",
      "{garbled",
  };
  for (const std::string& text : items) {
    seed(text);
    // A new state for each text, since a state keeps what it has read and would answer for the
    // previous item.
    AuthState state;
    EXPECT_EQ(stored_session_snapshot(state).error(), "AUTH_REQUIRED") << text;
    EXPECT_EQ(saved_session_present(state).value(), false) << text;
    // Reading must not delete what it cannot use; the bytes stay as seeded. An expired but
    // well-formed session is treated differently and is removed.
    EXPECT_EQ(item_text(), text);
  }
}

TEST_F(KeyringSessionStore, ClearingAfterAnotherProgramDeletedTheItemStillSignsOut) {
  seed(kToken);
  AuthState state;
  auto snapshot = stored_session_snapshot(state);
  ASSERT_TRUE(snapshot.ok());
  run("secret-tool clear " + kAttributes);
  EXPECT_EQ(stored_session_snapshot(state)->session.token, kToken) << "the cache holds until restart";
  // The snapshot was taken at revision 0 and nothing has changed the state since, so the clear
  // applies and returns true. The keyring has no item left to delete, yet the revision still goes
  // from 0 to 1.
  auto cleared = clear_session_for_revision(state, snapshot->revision);
  ASSERT_TRUE(cleared.ok()) << cleared.error();
  EXPECT_TRUE(*cleared);
  EXPECT_EQ(state.revision(), 1u);
}

TEST_F(KeyringSessionStore, ThePagesCommandsWorkInAFreshProcessEachTime) {
  FakeService fake;
  fake.on("POST", "/v1/auth/refresh_token",
          FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"(","expiresIn":7776000})"));
  struct Step {
    const char* name;
    const char* args;
    int status;
    const char* reply;  // the printed reply text; null: only checked for the token
  };
  seed(kToken);
  // The order matters, as the keyring is all that links the steps. The first ensure_session renews
  // the seeded bare token and saves one valid for 7,776,000 seconds, or 90 days; the second finds
  // more than a day left and sends nothing; after sign_out the last two report a signed-out state.
  const Step steps[] = {
      {"has_saved_session", "{}", 0, "true"},
      {"ensure_session", R"({"locale":"en"})", 0, nullptr},
      {"ensure_session", "{}", 0, nullptr},
      {"sign_out", "{}", 0, "null"},
      {"has_saved_session", "{}", 0, "false"},
      {"ensure_session", "{}", 0,
       R"({"expiresAtUnixSeconds":null,"refreshDeferred":false,"refreshed":false,"signedIn":false})"},
  };
  for (const Step& s : steps) {
    Outcome r = dispatch(fake.origin(), s.name, s.args);
    EXPECT_EQ(r.status, s.status) << s.name << ": " << r.out;
    if (s.reply) {
      EXPECT_EQ(r.out, std::string(s.reply) + "\n") << s.name;
    }
    EXPECT_EQ(r.out.find(kToken), std::string::npos) << s.name;
    EXPECT_EQ(r.out.find(kNewToken), std::string::npos) << s.name;
  }
  ASSERT_EQ(fake.requests().size(), 1u) << "renewed once; the second call found a fresh session";
  EXPECT_EQ(fake.requests()[0].header("authorization"), "Bearer " + kToken);
}

// Locks the default keyring, as a screen lock or the user would; unlocking
// again would need a prompt, so this suite runs in a keyring of its own.
void lock_default_keyring() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr);
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(collection, nullptr);
  // The list borrows the collection without taking a reference, and g_list_free releases just the
  // list cells. The collection therefore stays usable for the locked check and is released once,
  // by g_object_unref.
  GList* objects = g_list_append(nullptr, collection);
  secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
  g_list_free(objects);
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_TRUE(secret_collection_get_locked(collection));
  g_object_unref(collection);
  g_object_unref(service);
}

TEST_F(LockedKeyring, ALockedKeyringAnswersTheStoresTextsAndNeverPrompts) {
  seed(kToken);
  lock_default_keyring();

  AuthState state;
  EXPECT_EQ(stored_session_snapshot(state).error(),
            "could not read the saved session: the keyring holding it is locked");
  // The refused token is kNewToken, not the seeded one, so the file search at the end can show
  // that a failed save was not written somewhere else.
  EXPECT_EQ(replace_session(state, kNewToken, 3600).error(), "无法安全保存登录会话: the default keyring is locked");
  EXPECT_EQ(sign_out_session(state).error(), "could not remove the saved session: the keyring holding it is locked");
  EXPECT_EQ(state.revision(), 0u);

  FakeService fake;
  Outcome r = dispatch(fake.origin(), "ensure_session", "{}");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "could not read the saved session: the keyring holding it is locked\n");
  // The read fails before a renewal is considered, so the service hears nothing.
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_TRUE(plain_files_holding(kNewToken).empty()) << "no fallback file";
}

TEST_F(NoSecretService, WithoutASecretServiceEveryStepSaysTheKeychainIsUnavailable) {
  AuthState state;
  const std::string unavailable = "keychain unavailable: ";
  // Only the prefix is compared, because the rest of the text comes from whatever reported the
  // failure. rfind with position 0 can match at the start alone, which makes it a prefix test.
  auto starts_unavailable = [&](const std::string& text) { return text.rfind(unavailable, 0) == 0; };
  EXPECT_PRED1(starts_unavailable, stored_session_snapshot(state).error());
  EXPECT_PRED1(starts_unavailable, replace_session(state, kToken, 3600).error());
  EXPECT_PRED1(starts_unavailable, sign_out_session(state).error());
  EXPECT_PRED1(starts_unavailable, saved_session_present(state).error());
  EXPECT_EQ(state.revision(), 0u);

  FakeService fake;
  Outcome r = dispatch(fake.origin(), "ensure_session", "{}");
  EXPECT_EQ(r.status, 1);
  EXPECT_PRED1(starts_unavailable, r.out);
  EXPECT_TRUE(plain_files_holding(kToken).empty()) << "no fallback file";
}

}  // namespace
}  // namespace zuvo::account
