#include "platform/capped_file.h"

#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace zuvo::platform {
namespace {

using Status = CappedFileRead::Status;

TEST(CappedFileTest, ReadsAtMostOneBytePastTheCapAndRefusesWhatIsNotAFile) {
  test::TempDir dir;
  const auto path = dir.path() / "state.json";
  EXPECT_EQ(read_file_capped(path, 8).status, Status::Missing);
  EXPECT_FALSE(read_file_capped(path, 8).folder_is_file);
  EXPECT_EQ(read_file_capped(dir.path() / "no-folder" / "state.json", 8).status, Status::Missing);
  EXPECT_FALSE(read_file_capped(dir.path() / "no-folder" / "state.json", 8).folder_is_file);

  struct Case {
    std::string content;
    std::string read;
    bool over_cap;
  };
  const Case cases[] = {{"", "", false}, {"12345678", "12345678", false}, {"123456789abc", "123456789", true}};
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
    const auto got = read_file_capped(path, 8);
    EXPECT_EQ(got.status, Status::Content);
    EXPECT_EQ(got.bytes, c.read);
    EXPECT_EQ(got.over_cap, c.over_cap);
  }
  // A file where a folder of the path should be reads as missing.
  const auto through_file = read_file_capped(path / "inner", 8);
  EXPECT_EQ(through_file.status, Status::Missing);
  EXPECT_TRUE(through_file.folder_is_file);

  const auto folder = read_file_capped(dir.path(), 8);
  EXPECT_EQ(folder.status, Status::Failed);
  EXPECT_TRUE(folder.not_regular);
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto pipe = read_file_capped(fifo, 8);
  EXPECT_EQ(pipe.status, Status::Failed) << "answered at once, without a writer";
  EXPECT_TRUE(pipe.not_regular);
  EXPECT_FALSE(through_file.not_regular);
}

}  // namespace
}  // namespace zuvo::platform
