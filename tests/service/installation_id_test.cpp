// The installation id: its text form, and the file cases seen from the
// service's side of a real request.
#include "service/installation_id.h"
#include "service/http_client.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace zuvo::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::FakeReply;

constexpr const char* kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

bool is_lower_uuid(const std::string& text) {
  return normalized_installation_id(text) == text;
}

TEST(InstallationIdTest, OnlyTheHyphenatedFormIsAccepted) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {kId, kId},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", kId},
      {"  0F8FAD5B-D9CB-469F-A165-70867728950E\n", kId},
      {"\u30000f8fad5b-d9cb-469f-a165-70867728950e\u00a0", kId},
      {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},  // any version
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", std::nullopt},
      {"urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt},
      {"0f8fad5bd9cb469fa16570867728950e", std::nullopt},
      {"0f8fad5b-d9cb-469f-a165-70867728950", std::nullopt},
      {"0f8fad5b-d9cb-469f-a165-70867728950g", std::nullopt},
      {"0f8fad5b-d9cb-469f-a16570867728950e-", std::nullopt},
      {"0f8fad5b d9cb 469f a165 70867728950e", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(normalized_installation_id(c.text), c.expected) << c.text;
}

TEST(InstallationIdTest, NewIdsAreRandomVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 32; ++i) {
    const std::string id = random_installation_id();
    ASSERT_TRUE(is_lower_uuid(id)) << id;
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 32u);
}

class InstallationIdFileTest : public ::testing::Test {
 protected:
  // The id header of one request built with `store` for `config_dir`.
  std::optional<std::string> sent_id(InstallationIdStore& store, const fs::path& config_dir) {
    const shell::AppHandle app{config_dir, fake_.origin(), {}};
    ApiRequest request(app, HttpMethod::Get, "/v1/ping");
    desktop_request(request, app, store);
    auto client = api_client_with_timeout(app, 5s);
    EXPECT_TRUE(client.ok());
    const std::size_t before = fake_.requests().size();
    EXPECT_TRUE(send_once(*client, request, "PING_NETWORK_ERROR").ok());
    auto seen = fake_.requests();
    EXPECT_EQ(seen.size(), before + 1);
    return seen.back().header("x-client-installation-id");
  }

  void SetUp() override { fake_.on("GET", "/v1/ping", FakeReply::json(200, "{}")); }

  test::TempDir root_;
  test::FakeService fake_;
};

TEST_F(InstallationIdFileTest, AGoodFileIsReadAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"written by us", kId},
      {"upper case between spaces with a line break", "  0F8FAD5B-D9CB-469F-A165-70867728950E \n"},
      {"64 bytes with padding", std::string(14, ' ') + kId + std::string(14, '\n')},
  };
  for (const Case& c : cases) {
    const fs::path dir = root_.path() / std::to_string(&c - cases);
    fs::create_directories(dir);
    write(dir / "installation-id", c.content);
    InstallationIdStore store;
    EXPECT_EQ(sent_id(store, dir), kId) << c.what;
    EXPECT_EQ(read_file(dir / "installation-id"), c.content) << c.what;
  }
}

TEST_F(InstallationIdFileTest, AMissingOrUnusableFileIsReplacedByANewIdOnDisk) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: no file, and no folder either
  };
  const Case cases[] = {
      {"no folder", std::nullopt},
      {"empty file", ""},
      {"braced", "{0f8fad5b-d9cb-469f-a165-70867728950e}"},
      {"no hyphens", "0f8fad5bd9cb469fa16570867728950e"},
      {"65 bytes", std::string(15, ' ') + kId + std::string(14, ' ')},
      {"not UTF-8", std::string(kId) + "\xff"},
      {"garbage", "hello world"},
  };
  for (const Case& c : cases) {
    const fs::path dir = root_.path() / std::to_string(&c - cases) / "nested" / "config";
    if (c.content) {
      fs::create_directories(dir);
      write(dir / "installation-id", *c.content);
    }
    InstallationIdStore store;
    auto first = sent_id(store, dir);
    ASSERT_TRUE(first.has_value()) << c.what;
    EXPECT_TRUE(is_lower_uuid(*first)) << c.what;
    EXPECT_NE(*first, kId) << c.what;
    EXPECT_EQ(read_file(dir / "installation-id"), *first) << "exactly the 36 characters: " << c.what;

    // Later requests send the cached id without going back to the file.
    fs::remove(dir / "installation-id");
    EXPECT_EQ(sent_id(store, dir), first) << c.what;
    EXPECT_FALSE(fs::exists(dir / "installation-id")) << c.what;
  }
}

TEST_F(InstallationIdFileTest, WithoutAUsableFileRequestsGoWithoutTheHeaderAndTryAgainLater) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> arrange;  // answers the configuration folder
    std::function<void(const fs::path&)> repair;
    bool needs_permission_checks;  // chmod means nothing to root
  };
  const Case cases[] = {
      {"the folder cannot be created",
       [](const fs::path& base) {
         write(base / "blocker", "a file where a folder should be");
         return base / "blocker" / "config";
       },
       [](const fs::path& base) { fs::remove(base / "blocker"); }, false},
      {"the id's path is a folder",
       [](const fs::path& base) {
         fs::create_directories(base / "config" / "installation-id");
         return base / "config";
       },
       [](const fs::path& base) { fs::remove(base / "config" / "installation-id"); }, false},
      {"a FIFO in the file's place is not waited on",
       [](const fs::path& base) {
         fs::create_directories(base / "config");
         EXPECT_EQ(::mkfifo((base / "config" / "installation-id").c_str(), 0600), 0);
         return base / "config";
       },
       [](const fs::path& base) { fs::remove(base / "config" / "installation-id"); }, false},
      {"the file is not readable",
       [](const fs::path& base) {
         fs::create_directories(base / "config");
         write(base / "config" / "installation-id", kId);
         ::chmod((base / "config" / "installation-id").c_str(), 0);
         return base / "config";
       },
       [](const fs::path& base) { ::chmod((base / "config" / "installation-id").c_str(), 0600); }, true},
      {"a folder no one may write, root included", [](const fs::path&) { return fs::path("/proc/self"); }, nullptr,
       false},
      {"the folder is not writable",
       [](const fs::path& base) {
         fs::create_directories(base / "config");
         ::chmod((base / "config").c_str(), 0500);
         return base / "config";
       },
       [](const fs::path& base) { ::chmod((base / "config").c_str(), 0700); }, true},
  };
  for (const Case& c : cases) {
    if (c.needs_permission_checks && ::geteuid() == 0) continue;  // root reads and writes anyway
    const fs::path base = root_.path() / std::to_string(&c - cases);
    fs::create_directories(base);
    const fs::path dir = c.arrange(base);
    const std::string before = fs::is_regular_file(dir / "installation-id") ? kId : "";

    InstallationIdStore store;
    EXPECT_EQ(sent_id(store, dir), std::nullopt) << c.what;
    EXPECT_EQ(sent_id(store, dir), std::nullopt) << c.what;
    if (!c.repair) continue;
    c.repair(base);
    if (!before.empty()) {
      EXPECT_EQ(read_file(dir / "installation-id"), before) << "not overwritten: " << c.what;
    }

    // The failure was not cached: once the file can be had, the id goes out.
    auto later = sent_id(store, dir);
    ASSERT_TRUE(later.has_value()) << c.what;
    EXPECT_EQ(read_file(dir / "installation-id"), before.empty() ? *later : before) << c.what;
  }
  if (::geteuid() == 0) GTEST_LOG_(INFO) << "permission cases skipped: running as root";
}

TEST_F(InstallationIdFileTest, ConcurrentFirstRequestsShareOneId) {
  InstallationIdStore store;
  const fs::path dir = root_.path() / "shared";
  std::vector<std::thread> threads;
  std::vector<std::optional<std::string>> ids(8);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    threads.emplace_back([&, i] {
      auto id = store.resolve(dir);
      if (id) ids[i] = *id;
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& id : ids) EXPECT_EQ(id, read_file(dir / "installation-id"));
}

TEST_F(InstallationIdFileTest, NoFolderConfiguredMeansNoId) {
  InstallationIdStore store;
  auto id = store.resolve({});
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error(), kInstallationIdUnavailable);
}

}  // namespace
}  // namespace zuvo::service
