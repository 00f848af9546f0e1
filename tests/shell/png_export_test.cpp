/*
 * Tests PNG export from the base64 text to the file on disk. The first tests call
 * decode_png_export and normalized_png_file_name directly with tables of input and expected
 * result. The fixture tests send save_png_export through the Dispatcher, with a scripted save
 * dialog that picks the destination inside a temporary folder. They then check the reply, what the
 * dialog was asked and which files exist. Images are synthetic: a header followed by filler,
 * enough for the checks made here. The dialog's answer has to be set before the command is sent,
 * because the whole command runs inline.
 */
#include "platform/base64.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "shell/png_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace zuvo::shell {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Stores the value with its highest byte first, the order PNG uses: 640 is 0x280 and becomes 00 00
// 02 80. The buffer must already hold at + 4 bytes, as nothing is checked here.
void put_u32(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}

// A PNG signature and header chunk for the given size, padded to `total` bytes.
Bytes png(std::uint32_t width, std::uint32_t height, std::size_t total = 64) {
  static constexpr std::uint8_t kHead[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                          0,    0,    0,    0x0D, 'I',  'H',  'D',  'R'};
  // At least 24 bytes are allocated so that the header and both sizes fit even for a smaller
  // total; the resize below then cuts back to the requested length.
  Bytes out(std::max<std::size_t>(total, 24), 0);
  std::copy(std::begin(kHead), std::end(kHead), out.begin());
  put_u32(out, 16, width);
  put_u32(out, 20, height);
  // The filler varies with the position, so lost or shifted bytes show up in a comparison. It is
  // also the same on each call, which lets a row build the same image twice.
  for (std::size_t i = 24; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7);
  out.resize(total);
  return out;
}

std::string b64(const Bytes& bytes) { return platform::base64_encode(bytes); }

// Works on its own copy, so calls can be nested to change several bytes, as the JPEG row does. The
// position must lie inside the buffer.
Bytes with_byte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// A file that cannot be opened reads as empty, so compare the result with a non-empty image to
// prove that the file exists.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Lists direct entries, folders included, without descending. The set makes comparisons
// independent of directory order.
std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(DecodePngExport, AnswersTheCodeOfTheFirstFailedCheck) {
  const std::string good = b64(png(640, 480));
  const std::string too_large = "PNG_EXPORT_TOO_LARGE";
  const std::string invalid = "PNG_EXPORT_INVALID_DATA";
  // Empty text shares the code for oversized text, while other defects answer the invalid-data
  // code. The area limit lies between two rows: 8192 x 4882 is 39,993,344 pixels and passes, 8192
  // x 4883 is 40,001,536 and fails. The 0xFFFFFFFF row would multiply to 1 in 32-bit arithmetic
  // and look tiny.
  const struct {
    const char* what;
    std::string text;
    std::string error;  // empty: accepted
  } cases[] = {
      {"a small PNG header", good, ""},
      {"the smallest file", b64(png(1, 1, 33)), ""},
      {"an empty text", "", too_large},
      {"text past the limit", std::string(16'777'228, 'A'), too_large},
      {"a line break", good.substr(0, 8) + "\n" + good.substr(8), invalid},
      {"a trailing newline", good + "\n", invalid},
      {"missing padding", b64(png(1, 1, 34)).substr(0, b64(png(1, 1, 34)).find('=')), invalid},
      {"a data-URL prefix", "data:image/png;base64," + good, invalid},
      {"the URL-safe alphabet", [&] {
         // 63 bytes encode to 84 characters without padding, so the alphabet stays the only
         // defect, even when the fallback below appends four more characters.
         std::string t = b64(png(640, 480, 63));
         for (char& c : t) c = c == '+' ? '-' : c == '/' ? '_' : c;
         return t.find_first_of("-_") == std::string::npos ? t + "-___" : t;
       }(), invalid},
      {"non-zero bits after the last byte", [&] {
         std::string t = b64(png(1, 1, 34));  // ends in "==": 4 unused bits in the symbol before
         const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
         char& last = t[t.size() - 3];
         // With two padding signs, the low four bits of this symbol's index are zero, so OR with 1
         // picks the next symbol. Here the last byte is 33 * 7 = 231, its symbol is "w" (48), and
         // it becomes "x" (49). A lenient decoder would still return the same bytes.
         last = alphabet[alphabet.find(last) | 1];
         return t;
       }(), invalid},
      {"32 bytes", b64(png(1, 1, 32)), invalid},
      {"a JPEG", b64(with_byte(with_byte(png(1, 1), 0, 0xFF), 1, 0xD8)), invalid},
      {"a damaged signature", b64(with_byte(png(1, 1), 6, 0x0A)), invalid},
      {"a wrong header length", b64(with_byte(png(1, 1), 11, 0x0E)), invalid},
      {"a chunk other than IHDR first", b64(with_byte(png(1, 1), 15, 'X')), invalid},
      {"width 0", b64(png(0, 10)), invalid},
      {"height 0", b64(png(10, 0)), invalid},
      {"width 8193", b64(png(8193, 1)), invalid},
      {"height 8193", b64(png(1, 8193)), invalid},
      {"8192 x 8192", b64(png(8192, 8192)), invalid},
      {"8192 x 4882", b64(png(8192, 4882)), ""},
      {"8192 x 4883, over the area", b64(png(8192, 4883)), invalid},
      {"a header wrapping 32 bits", b64(png(0xFFFFFFFF, 0xFFFFFFFF)), invalid},
  };
  for (const auto& c : cases) {
    auto result = decode_png_export(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(result.ok()) << c.what << ": " << result.error();
      EXPECT_EQ(*result, *platform::base64_decode(c.text)) << c.what;
    } else {
      ASSERT_FALSE(result.ok()) << c.what;
      EXPECT_EQ(result.error(), c.error) << c.what;
    }
  }
}

TEST(DecodePngExport, DecodedSizeLimitsMeetTheTextLimit) {
  // Base64 turns 3 bytes into 4 characters, so the text limit is coarser than the byte limit.
  // 12,582,918 bytes give 16,777,224 characters and fail on decoded size; one byte more starts a
  // new group, giving 16,777,228 characters, and fails on text length.
  const struct {
    std::size_t bytes;
    std::string error;
  } cases[] = {
      {12'582'912, ""},
      {12'582'913, "PNG_EXPORT_INVALID_DATA"},
      {12'582'918, "PNG_EXPORT_INVALID_DATA"},  // still within the text limit
      {12'582'919, "PNG_EXPORT_TOO_LARGE"},
  };
  for (const auto& c : cases) {
    auto result = decode_png_export(b64(png(100, 100, c.bytes)));
    if (c.error.empty()) {
      ASSERT_TRUE(result.ok()) << c.bytes;
      EXPECT_EQ(result->size(), c.bytes);
    } else {
      ASSERT_FALSE(result.ok()) << c.bytes;
      EXPECT_EQ(result.error(), c.error) << c.bytes;
    }
  }
}

TEST(NormalizedPngFileName, CleansNamesTheWayTheUserExpects) {
  // A run of replaced characters gives one dash, but a dash already in the name is kept, so "a -b"
  // becomes "a--b". One .png ending is removed in any letter case before .png is added. The
  // 72-character cut counts input characters: 70 letters and two of the three spaces are taken,
  // then the trailing dash goes.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"  My Chart  ", "My-Chart.png"},
      {"report.PNG", "report.png"},
      {"a.b.c", "a-b-c.png"},
      {"report.png.png", "report-png.png"},
      {"a -b", "a--b.png"},
      {"", "Tevrando-chart.png"},
      {"...", "Tevrando-chart.png"},
      {".png", "Tevrando-chart.png"},
      {" \t.PNG\n", "Tevrando-chart.png"},
      {"---", "Tevrando-chart.png"},
      {std::string(100, 'a'), std::string(72, 'a') + ".png"},
      {std::string(70, 'a') + "   xyz", std::string(70, 'a') + ".png"},
      {"\u3000\u547d\u76d8\u00a0\u2003", "\u547d\u76d8.png"},
      {"Tevrando-\u674e\u56db-\u516b\u5b57.png", "Tevrando-\u674e\u56db-\u516b\u5b57.png"},
      {"x\u0085y\u2028z", "x-y-z.png"},
      {"bad\xff", "bad\uFFFD.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalized_png_file_name(c.in), c.out) << c.in;
}

TEST(NormalizedPngFileName, HostileNamesBecomeOnePlainFileName) {
  // Separators, dots and control characters between words become a dash, and at the ends they
  // vanish. If nothing is left, as with "..", the default name is used. The NUL row passes its
  // length explicitly, since the literal would otherwise end at the NUL.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"../../etc/passwd", "etc-passwd.png"},
      {"..\\..\\Windows\\win.ini", "Windows-win-ini.png"},
      {"/tmp/evil.png", "tmp-evil.png"},
      {"~/.bashrc", "~-bashrc.png"},
      {".hidden", "hidden.png"},
      {"C:\\report", "C-report.png"},
      {std::string("a\0b", 3), "a-b.png"},
      {"\x1b[31mred\x7f", "[31mred.png"},
      {"line\r\nbreak", "line-break.png"},
      {"\u0080\u009fname", "name.png"},
      {"<script>|?*\"", "script.png"},
      {"..", "Tevrando-chart.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalized_png_file_name(c.in), c.out) << c.in;
}

TEST(NormalizedPngFileName, NeverProposesMoreThanTheFileSystemTakes) {
  std::string emoji;
  // Each emoji takes 4 bytes in UTF-8, so 72 of them would need 288 bytes and the byte limit
  // applies first. With 4 bytes for ".png", 62 emoji make 252 bytes, while 63 would make 256 and
  // pass 255.
  for (int i = 0; i < 80; ++i) emoji += "\U0001F600";
  const std::string cases[] = {emoji, std::string(300, 'x'), emoji + "/../x", std::string(71, 'a') + "\U0001F600"};
  for (const std::string& in : cases) {
    const std::string out = normalized_png_file_name(in);
    EXPECT_LE(out.size(), 255u) << in;
    EXPECT_TRUE(out.ends_with(".png")) << out;
    EXPECT_EQ(out.find('/'), std::string::npos) << out;
    EXPECT_NE(out.front(), '.') << out;
  }
  // Whole characters only, and the 72-character walk still applies.
  EXPECT_EQ(normalized_png_file_name(emoji).size(), 62 * 4 + 4);
  EXPECT_EQ(normalized_png_file_name(std::string(71, 'a') + "\U0001F600"), std::string(71, 'a') + "\U0001F600.png");
}

// A save dialog the test answers; remembers what it was asked.
class ScriptedDialogs final : public HeadlessPlatform {
 public:
  std::optional<fs::path> choose_save_path(const SaveDialogOptions& options) override {
    // Kept after the call, so a test can read the options or, when this is still empty, tell that
    // no dialog was opened.
    asked = options;
    return answer;
  }
  // No value means the user cancelled. An empty path is a different case: a choice was made, but
  // it is not a usable destination.
  std::optional<fs::path> answer;
  std::optional<SaveDialogOptions> asked;
};

class InlineRunner final : public TaskRunner {
 public:
  // Running the task at once lets call() return the finished reply, and tests can inspect the disk
  // straight afterwards.
  void spawn(std::function<void()> task) override { task(); }
};

class SavePngExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zuvo-png-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // string, and each test gets a folder of its own.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The destination sits one level below the root, so a file that escapes through ".." would
    // show up in the listing of root_.
    folder_ = root_ / "chosen";
    fs::create_directory(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Takes the complete argument object, so tests can also send malformed input; export_png wraps
  // the well-formed case. The callback stores into a local, which is why the command has to answer
  // before this returns.
  Reply call(const Json& args) {
    std::optional<Reply> answer;
    Invocation inv{"save_png_export", args, [&](Reply r) { answer = std::move(r); }, {}};
    Dispatcher dispatcher(application_commands(), env_, runner_);
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(inv)));
    return answer.value_or(Reply::failure("no answer"));
  }
  Reply export_png(const Bytes& bytes, const std::string& name) {
    return call(Json{{"input", {{"pngBase64", b64(bytes)}, {"suggestedName", name}}}});
  }

  fs::path root_;
  fs::path folder_;
  AppHandle app_{"/nonexistent", "https://api.example.test", {}};
  ManagedStates states_;
  ScriptedDialogs dialogs_;
  // Declared after app_, states_ and dialogs_, which must exist before it is built from them.
  CommandEnv env_{app_, states_, dialogs_};
  InlineRunner runner_;
};

TEST_F(SavePngExportTest, WritesTheWholeFileOnlyAtTheChosenPath) {
  const Bytes image = png(1600, 1200, 50'000);
  dialogs_.answer = folder_ / "chart.png";
  const Reply reply = export_png(image, "../../escape/../name");
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  // The reply is compared as text, which pins the key order too. The file name comes from the path
  // chosen in the dialog, not from the suggestion.
  EXPECT_EQ(reply.value.dump(), R"({"bytesWritten":50000,"cancelled":false,"fileName":"chart.png"})");
  EXPECT_EQ(read_file(folder_ / "chart.png"), image);
  EXPECT_EQ(listing(folder_), std::set<std::string>{"chart.png"}) << "no temporary file is left behind";
  EXPECT_EQ(listing(root_), std::set<std::string>{"chosen"}) << "the suggested name never becomes a path";

  ASSERT_TRUE(dialogs_.asked);
  // The leading dots and slashes are dropped and "/../" shrinks to a single dash.
  EXPECT_EQ(dialogs_.asked->suggested_name, "escape-name.png");
  EXPECT_EQ(dialogs_.asked->title, "");
  ASSERT_EQ(dialogs_.asked->filters.size(), 1u);
  EXPECT_EQ(dialogs_.asked->filters[0].name, "PNG image");
  EXPECT_EQ(dialogs_.asked->filters[0].patterns, std::vector<std::string>{"*.png"});
}

TEST_F(SavePngExportTest, ReplacesALongerFileEntirely) {
  const fs::path target = folder_ / "old.png";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the export starts. Overwriting without truncation would leave 199,900 old bytes after the new
  // 100.
  std::ofstream(target, std::ios::binary) << std::string(200'000, 'x');
  const Bytes image = png(10, 10, 100);
  dialogs_.answer = target;
  ASSERT_TRUE(export_png(image, "x").ok);
  EXPECT_EQ(read_file(target), image);
  EXPECT_EQ(listing(folder_), std::set<std::string>{"old.png"});
}

TEST_F(SavePngExportTest, ACancelledDialogIsNoErrorAndWritesNothing) {
  dialogs_.answer.reset();
  const Reply reply = export_png(png(10, 10), "chart");
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  // Cancelling has the same three fields as a save, so callers tell the two apart by "cancelled"
  // and not by an error.
  EXPECT_EQ(reply.value.dump(), R"({"bytesWritten":0,"cancelled":true,"fileName":null})");
  EXPECT_TRUE(listing(folder_).empty());
}

TEST_F(SavePngExportTest, BadImagesNeverOpenTheDialog) {
  // A usable destination is set on purpose: if a bad image got as far as the dialog, a file would
  // appear and the final listing would fail.
  dialogs_.answer = folder_ / "x.png";
  const struct {
    Json input;
    std::string error;
  } cases[] = {
      {{{"pngBase64", ""}, {"suggestedName", "x"}}, "PNG_EXPORT_TOO_LARGE"},
      {{{"pngBase64", "not base64!"}, {"suggestedName", "x"}}, "PNG_EXPORT_INVALID_DATA"},
      {{{"pngBase64", b64(with_byte(png(1, 1), 1, 'Q'))}, {"suggestedName", "x"}}, "PNG_EXPORT_INVALID_DATA"},
      {{{"pngBase64", b64(png(9000, 10))}, {"suggestedName", "x"}}, "PNG_EXPORT_INVALID_DATA"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, or a dialog opened by an earlier row would be blamed on this one.
    dialogs_.asked.reset();
    const Reply reply = call(Json{{"input", c.input}});
    ASSERT_FALSE(reply.ok);
    EXPECT_EQ(reply.error(), c.error);
    EXPECT_FALSE(dialogs_.asked) << c.error;
  }
  EXPECT_TRUE(listing(folder_).empty());
}

TEST_F(SavePngExportTest, DestinationsThatCannotBeWrittenFail) {
  fs::create_directory(folder_ / "a-folder.png");
  // Empty and relative paths are refused as destinations, while absolute paths that cannot be
  // written fail at the write step.
  const struct {
    const char* what;
    fs::path answer;
    std::string error;
  } cases[] = {
      {"not a local file", fs::path(), "PNG_EXPORT_INVALID_DESTINATION"},
      {"a relative path", fs::path("chart.png"), "PNG_EXPORT_INVALID_DESTINATION"},
      {"a missing folder", folder_ / "missing" / "chart.png", "PNG_EXPORT_WRITE_FAILED"},
      {"a folder", folder_ / "a-folder.png", "PNG_EXPORT_WRITE_FAILED"},
  };
  for (const auto& c : cases) {
    dialogs_.answer = c.answer;
    const Reply reply = export_png(png(10, 10), "chart");
    ASSERT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.error(), c.error) << c.what;
  }
  // Failed writes must leave no temporary file behind, and the folder standing at the target path
  // must survive untouched.
  EXPECT_EQ(listing(folder_), std::set<std::string>{"a-folder.png"});
  EXPECT_TRUE(fs::is_empty(folder_ / "a-folder.png"));
}

TEST_F(SavePngExportTest, ReadsItsInputAsTheNamedRecord) {
  const std::string image = b64(png(4, 4));
  const std::string prefix = "invalid args `input` for command `save_png_export`: ";
  // With the dialog cancelled, rows with readable input succeed without writing a file.
  dialogs_.answer.reset();
  // The input may be an object, where unknown keys are ignored, or an array of exactly two values
  // with the image first and the name second. Errors name the first problem found, after a common
  // prefix.
  const struct {
    Json args;
    std::string error;  // empty: read and run (a cancelled dialog)
  } cases[] = {
      {Json{{"input", {{"suggestedName", "x"}, {"pngBase64", image}, {"other", 1}}}}, ""},
      {Json{{"input", Json::array({image, "x"})}}, ""},
      {Json::object(), prefix + "command save_png_export missing required key input"},
      {Json{{"input", nullptr}}, prefix + "invalid type: null, expected struct SavePngExportInput"},
      {Json{{"input", "x"}}, prefix + "invalid type: string \"x\", expected struct SavePngExportInput"},
      {Json{{"input", {{"pngBase64", image}}}}, prefix + "missing field `suggestedName`"},
      {Json{{"input", {{"suggestedName", "x"}}}}, prefix + "missing field `pngBase64`"},
      {Json{{"input", {{"pngBase64", 7}, {"suggestedName", "x"}}}},
       prefix + "invalid type: integer `7`, expected a string"},
      {Json{{"input", {{"pngBase64", image}, {"suggestedName", nullptr}}}},
       prefix + "invalid type: null, expected a string"},
      {Json{{"input", Json::array({image})}},
       prefix + "invalid length 1, expected struct SavePngExportInput with 2 elements"},
      {Json{{"input", Json::array({image, "x", "y"})}}, prefix + "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : cases) {
    const Reply reply = call(c.args);
    if (c.error.empty()) {
      ASSERT_TRUE(reply.ok) << c.args.dump() << ": " << reply.value.dump();
      // A cancelled reply proves that the input was read and the image accepted, because bad
      // images fail before the dialog.
      EXPECT_EQ(reply.value["cancelled"], true);
    } else {
      ASSERT_FALSE(reply.ok) << c.args.dump();
      EXPECT_EQ(reply.error(), c.error);
    }
  }
}

}  // namespace
}  // namespace zuvo::shell
