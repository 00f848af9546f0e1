/*
 * Converts between the content of the preferences file and a checked record. Reading goes through
 * the size cap, a strict parse and a field-by-field clean-up, so content that fails the parse
 * becomes the default record as a whole, while one unacceptable value in a well-typed record falls
 * back alone. Writing puts the record out as given, so any checking has to happen before it. The
 * key numbering ties the parser and both output forms to the same names.
 */
#include "shell/preferences.h"

#include "platform/atomic_file.h"
#include "platform/capped_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace zuvo::shell {

namespace {

// The 19 keys in the order of the file and of every reply.
enum Key : int {
  // Each value is also the index into kKeys and seen_. The serialiser relies on this first key
  // being 0, as it puts a comma before every other key and must write this one first.
  kCollapsed,
  kWidth,
  kMangPai,
  kLateZiSect,
  kReverseZhuOrder,
  kShowLiuShi,
  kShowShenSha,
  kShowTmsZhu,
  kCoinCode,
  kDivinationTool,
  kDingJuMethod,
  kShowAnGan,
  kSolarCity,
  kSolarEnabled,
  kSolarLongitude,
  kMutationCount,
  kMutationDate,
  kZiweiDayDivide,
  kVersion,
  kKeyCount,
};

// Entry i names key i. A name missing at the end would still compile and leave an empty view, and
// two names swapped would move stored values between fields.
constexpr std::array<std::string_view, kKeyCount> kKeys = {
    "baziInspectorCollapsed",
    "baziInspectorWidth",
    "baziIsMangPai",
    "baziLateZiSect",
    "baziReverseZhuOrder",
    "baziShowLiuShi",
    "baziShowShenSha",
    "baziShowTmsZhu",
    "coinCode",
    "divinationTool",
    "qimenDingJuMethod",
    "qimenShowAnGan",
    "qimenTrueSolarCity",
    "qimenTrueSolarEnabled",
    "qimenTrueSolarLongitude",
    "profileBirthdayMutationCount",
    "profileBirthdayMutationDate",
    "ziweiDayDivide",
    "version",
};

// Finds the flag a key stands for; null for a key of another type, which RecordReader turns into a
// failed parse. A new flag left out here would make files that hold it unreadable.
bool* bool_field(DesktopPreferences& p, int key) {
  switch (key) {
    case kCollapsed:
      return &p.bazi_inspector_collapsed;
    case kMangPai:
      return &p.bazi_is_mang_pai;
    case kLateZiSect:
      return &p.bazi_late_zi_sect;
    case kReverseZhuOrder:
      return &p.bazi_reverse_zhu_order;
    case kShowLiuShi:
      return &p.bazi_show_liu_shi;
    case kShowShenSha:
      return &p.bazi_show_shen_sha;
    case kShowTmsZhu:
      return &p.bazi_show_tms_zhu;
    case kShowAnGan:
      return &p.qimen_show_an_gan;
    case kSolarEnabled:
      return &p.qimen_true_solar_enabled;
    default:
      return nullptr;
  }
}

std::string* text_field(DesktopPreferences& p, int key) {
  switch (key) {
    case kCoinCode:
      return &p.coin_code;
    case kDivinationTool:
      return &p.divination_tool;
    case kDingJuMethod:
      return &p.qimen_ding_ju_method;
    case kSolarCity:
      return &p.qimen_true_solar_city;
    case kMutationDate:
      return &p.profile_birthday_mutation_date;
    case kZiweiDayDivide:
      return &p.ziwei_day_divide;
    default:
      return nullptr;
  }
}

// ---- UTF-8 and white space ------------------------------------------------

// One scalar value from `text` at `pos`; nullopt for malformed, overlong or
// surrogate sequences.
std::optional<char32_t> next_scalar(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  // The smallest value that needs this many bytes; a smaller result is an overlong form, such as
  // C0 80 for 0.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9 this
  // gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
  char32_t value = lead & (0x7F >> length);
  // Tested before the loop so that a sequence cut off by the end of the text is not read past it.
  // The position moves only on success.
  if (text.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (c & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  pos += length;
  return value;
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  // Zero-width characters such as U+200B and U+FEFF lack this property, so trimming keeps them.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A decoded character with its byte range in the source text, end exclusive. A leading é has value
// 0xE9, begin 0 and end 2.
struct Scalar {
  char32_t value;
  std::size_t begin;
  std::size_t end;
};

// The text without surrounding white space, as scalars; nullopt when the text
// is not UTF-8.
std::optional<std::vector<Scalar>> trimmed_scalars(std::string_view text) {
  std::vector<Scalar> all;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    auto c = next_scalar(text, pos);
    if (!c) return std::nullopt;
    all.push_back({*c, begin, pos});
  }
  auto first = std::find_if(all.begin(), all.end(), [](const Scalar& s) { return !is_white_space(s.value); });
  auto last = std::find_if(all.rbegin(), all.rend(), [](const Scalar& s) { return !is_white_space(s.value); });
  // For text of white space alone, last.base() is all.begin(), and a range from first to it would
  // run backwards.
  if (first == all.end()) return std::vector<Scalar>{};
  return std::vector<Scalar>(first, last.base());
}

std::optional<std::string> trimmed(std::string_view text) {
  auto scalars = trimmed_scalars(text);
  if (!scalars) return std::nullopt;
  if (scalars->empty()) return std::string();
  return std::string(text.substr(scalars->front().begin, scalars->back().end - scalars->front().begin));
}

// Compares the trimmed text exactly, case included, and returns the trimmed form. Malformed UTF-8
// and an unlisted value answer the same code.
Result<std::string> one_of(std::string_view text, std::initializer_list<std::string_view> accepted,
                           std::string_view code) {
  auto value = trimmed(text);
  if (value && std::find(accepted.begin(), accepted.end(), *value) != accepted.end()) return std::move(*value);
  return fail(std::string(code));
}

// ---- strict reading ---------------------------------------------------------

// Reads the top-level object straight into a record; values of unknown keys
// are skipped without being built.
class RecordReader {
 public:
  // Among the known keys null suits only the longitude, which it clears; for the others
  // set_longitude refuses and the parse fails.
  bool null() {
    return scalar([&] { return set_longitude(std::nullopt); });
  }
  bool boolean(bool v) {
    return scalar([&] {
      bool* field = bool_field(record_, key_);
      if (field == nullptr) return false;
      *field = v;
      return true;
    });
  }
  bool number_integer(Json::number_integer_t v) {
    // A negative integer can only be a longitude: -75 becomes -75.0, while a width of -1 fails the
    // parse. The text -0 arrives as 0 and takes the first branch.
    return scalar([&] { return v >= 0 ? set_integer(static_cast<std::uint64_t>(v)) : set_longitude(double(v)); });
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return scalar([&] { return set_integer(v); });
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    // A fraction or exponent fits the longitude alone, so a width written as 326.0 fails the
    // parse.
    return scalar([&] { return set_longitude(v); });
  }
  bool string(Json::string_t& v) {
    return scalar([&] {
      std::string* field = text_field(record_, key_);
      if (field == nullptr) return false;
      *field = std::move(v);
      return true;
    });
  }
  bool binary(Json::binary_t&) { return false; }

  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return open_nested();
  }
  bool start_array(std::size_t) { return depth_ > 0 && open_nested(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& k) {
    // Keys inside skipped values must not change key_ or seen_, or a nested "coinCode" would count
    // as the record's own.
    if (depth_ != 1) return true;
    const auto it = std::find(kKeys.begin(), kKeys.end(), k);
    key_ = it == kKeys.end() ? kSkipped : static_cast<int>(it - kKeys.begin());
    if (key_ == kSkipped) return true;
    if (seen_[key_]) return false;  // one of the record's keys twice
    seen_[key_] = true;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // Call once, after a successful parse, as it moves the record out. Only coinCode and version are
  // required; other absent keys keep the defaults record_ started with.
  std::optional<DesktopPreferences> take() {
    if (!seen_[kCoinCode] || !seen_[kVersion]) return std::nullopt;
    return std::move(record_);
  }

 private:
  static constexpr int kSkipped = -1;

  // The common gate for plain values: assign runs only for a known key at the top level, and its
  // false stops the parse. A value under an unknown key, at any depth, is accepted and dropped.
  template <class Assign>
  bool scalar(Assign assign) {
    if (depth_ == 0) return false;  // the top level must be an object
    if (depth_ > 1 || key_ == kSkipped) return true;
    return assign();
  }

  bool open_nested() {
    // No field of the record holds a container; a skipped value may.
    if (depth_ == 1 && key_ != kSkipped) return false;
    if (depth_ >= platform::kDefaultJsonDepth) return false;
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    return true;
  }

  // The range checks come before the narrowing casts, which would otherwise wrap: 65792 would
  // become a width of 256. Values that fit the type but exceed the record's limits pass here and
  // are left to the clean-up.
  bool set_integer(std::uint64_t v) {
    switch (key_) {
      case kWidth:
        if (v > 0xFFFF) return false;
        record_.bazi_inspector_width = static_cast<std::uint16_t>(v);
        return true;
      case kMutationCount:
      case kVersion:
        if (v > 0xFF) return false;
        (key_ == kVersion ? record_.version : record_.profile_birthday_mutation_count) = static_cast<std::uint8_t>(v);
        return true;
      case kSolarLongitude:
        return set_longitude(static_cast<double>(v));
      default:
        return false;
    }
  }

  bool set_longitude(std::optional<double> v) {
    if (key_ != kSolarLongitude) return false;
    record_.qimen_true_solar_longitude = v;
    return true;
  }

  DesktopPreferences record_;
  std::array<bool, kKeyCount> seen_{};
  int key_ = kSkipped;
  std::size_t depth_ = 0;
};

// The longitude's form in the file and in every reply: the shortest text that
// reads back as the same double; nullopt when JSON has no form for it.
std::optional<std::string> longitude_text(double degrees) {
  if (!std::isfinite(degrees)) return std::nullopt;
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so 32 suffice. No terminator is
  // written, hence the string is built up to end.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, degrees);
  if (ec != std::errc()) return std::nullopt;
  std::string text(buffer, end);
  // "-0" would read back as the integer 0; the fraction keeps the sign.
  if (degrees == 0.0 && std::signbit(degrees)) text += ".0";
  return text;
}

// ---- file access --------------------------------------------------------------

Error read_failed() {
  return fail("PREFERENCES_READ_FAILED");
}
Error write_failed() {
  return fail("PREFERENCES_WRITE_FAILED");
}

}  // namespace

// ---- field checks ---------------------------------------------------------------

Result<std::string> normalized_coin_code(std::string_view text) {
  auto value = trimmed(text);
  if (!value) return fail("INVALID_COIN_CODE");
  // Changes ASCII letters only, so " usd " becomes "USD". The second trim in one_of finds nothing
  // left to remove.
  for (char& c : *value) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return one_of(*value, {"CLASSIC", "CNY", "EUR", "GBP", "HKD", "JPY", "KRW", "MXN", "SGD", "THB", "TWD", "USD"},
                "INVALID_COIN_CODE");
}

Result<std::string> normalized_divination_tool(std::string_view text) {
  return one_of(text, {"qimen", "xiaoliuren", "yijing", "liuyao", "meihua"}, "INVALID_DIVINATION_TOOL");
}

Result<std::string> normalized_qimen_ding_ju_method(std::string_view text) {
  return one_of(text, {"chaibu", "zhirun"}, "INVALID_QIMEN_DING_JU_METHOD");
}

Result<std::string> normalized_ziwei_day_divide(std::string_view text) {
  return one_of(text, {"forward", "current"}, "INVALID_ZIWEI_DAY_DIVIDE");
}

// Counts scalars rather than bytes, so 180 three-byte characters pass at 540 bytes. Trimming comes
// first: a tab at either end is removed, one inside is refused as a control character. Empty text
// is accepted.
Result<std::string> normalized_qimen_true_solar_city(std::string_view text) {
  constexpr std::size_t kMaxScalars = 180;
  auto scalars = trimmed_scalars(text);
  const auto is_control = [](const Scalar& s) { return s.value < 0x20 || (s.value >= 0x7F && s.value <= 0x9F); };
  if (!scalars || scalars->size() > kMaxScalars || std::any_of(scalars->begin(), scalars->end(), is_control)) {
    return fail("INVALID_QIMEN_TRUE_SOLAR_CITY");
  }
  if (scalars->empty()) return std::string();
  return std::string(text.substr(scalars->front().begin, scalars->back().end - scalars->front().begin));
}

Result<std::string> normalized_preference_date(std::string_view text) {
  auto value = trimmed(text);
  // Builds the number digit by digit: "2024" gives 2, 20, 202, 2024. It indexes the value
  // unchecked, so the caller must have tested the length.
  const auto digits = [&](std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      const char c = (*value)[i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  // The order matters: the size test guards the fixed positions, and the digits are read before
  // their ranges are compared.
  if (!value || value->size() != 10 || (*value)[4] != '-' || (*value)[7] != '-' || !digits(0, 4, year) ||
      !digits(5, 2, month) || !digits(8, 2, day) || year < 2000 || year > 2200 || month < 1 || month > 12 || day < 1 ||
      day > 31) {
    return fail("INVALID_PREFERENCE_DATE");
  }
  return std::move(*value);
}

bool is_valid_longitude(double degrees) {
  return std::isfinite(degrees) && std::fabs(degrees) <= 180.0;
}

// ---- serialisation ------------------------------------------------------------------

void to_json(Json& j, const DesktopPreferences& p) {
  j = Json::object();
  j[kKeys[kCollapsed]] = p.bazi_inspector_collapsed;
  j[kKeys[kWidth]] = p.bazi_inspector_width;
  j[kKeys[kMangPai]] = p.bazi_is_mang_pai;
  j[kKeys[kLateZiSect]] = p.bazi_late_zi_sect;
  j[kKeys[kReverseZhuOrder]] = p.bazi_reverse_zhu_order;
  j[kKeys[kShowLiuShi]] = p.bazi_show_liu_shi;
  j[kKeys[kShowShenSha]] = p.bazi_show_shen_sha;
  j[kKeys[kShowTmsZhu]] = p.bazi_show_tms_zhu;
  j[kKeys[kCoinCode]] = p.coin_code;
  j[kKeys[kDivinationTool]] = p.divination_tool;
  j[kKeys[kDingJuMethod]] = p.qimen_ding_ju_method;
  j[kKeys[kShowAnGan]] = p.qimen_show_an_gan;
  j[kKeys[kSolarCity]] = p.qimen_true_solar_city;
  j[kKeys[kSolarEnabled]] = p.qimen_true_solar_enabled;
  // Taken from the file's text, so that 180 stays an integer as it is stored.
  const auto longitude = p.qimen_true_solar_longitude ? longitude_text(*p.qimen_true_solar_longitude) : std::nullopt;
  // The text "180" parses to an integer, "116.4" to a float. A longitude without a text becomes
  // null here, whereas serialize_desktop_preferences refuses the whole record.
  j[kKeys[kSolarLongitude]] = longitude ? Json::parse(*longitude) : Json(nullptr);
  j[kKeys[kMutationCount]] = p.profile_birthday_mutation_count;
  j[kKeys[kMutationDate]] = p.profile_birthday_mutation_date;
  j[kKeys[kZiweiDayDivide]] = p.ziwei_day_divide;
  j[kKeys[kVersion]] = p.version;
}

std::optional<std::string> serialize_desktop_preferences(const DesktopPreferences& p) {
  std::string out = "{";
  const auto key = [&](int k) {
    if (k != 0) out += ',';
    out += '"';
    out += kKeys[k];
    out += "\":";
  };
  const auto flag = [&](int k, bool v) {
    key(k);
    out += v ? "true" : "false";
  };
  const auto integer = [&](int k, unsigned v) {
    key(k);
    out += std::to_string(v);
  };
  // A lambda cannot return from the enclosing function, so a text failure is noted here and the
  // finished string is discarded at the end.
  bool valid = true;
  const auto text = [&](int k, const std::string& v) {
    key(k);
    try {
      out += Json(v).dump();  // standard escapes; throws on malformed UTF-8
    } catch (const Json::exception&) {
      valid = false;
    }
  };

  flag(kCollapsed, p.bazi_inspector_collapsed);
  integer(kWidth, p.bazi_inspector_width);
  flag(kMangPai, p.bazi_is_mang_pai);
  flag(kLateZiSect, p.bazi_late_zi_sect);
  flag(kReverseZhuOrder, p.bazi_reverse_zhu_order);
  flag(kShowLiuShi, p.bazi_show_liu_shi);
  flag(kShowShenSha, p.bazi_show_shen_sha);
  flag(kShowTmsZhu, p.bazi_show_tms_zhu);
  text(kCoinCode, p.coin_code);
  text(kDivinationTool, p.divination_tool);
  text(kDingJuMethod, p.qimen_ding_ju_method);
  flag(kShowAnGan, p.qimen_show_an_gan);
  text(kSolarCity, p.qimen_true_solar_city);
  flag(kSolarEnabled, p.qimen_true_solar_enabled);
  key(kSolarLongitude);
  if (const auto& longitude = p.qimen_true_solar_longitude) {
    const auto text = longitude_text(*longitude);
    // Infinity and NaN have no JSON number, so the record as a whole is refused.
    if (!text) return std::nullopt;
    out += *text;
  } else {
    out += "null";
  }
  integer(kMutationCount, p.profile_birthday_mutation_count);
  text(kMutationDate, p.profile_birthday_mutation_date);
  text(kZiweiDayDivide, p.ziwei_day_divide);
  integer(kVersion, p.version);
  out += '}';
  if (!valid) return std::nullopt;
  return out;
}

// ---- reading ------------------------------------------------------------------------

std::optional<DesktopPreferences> parse_desktop_preferences(std::string_view text) {
  // nlohmann skips a leading byte-order mark; the file format does not allow one.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  RecordReader reader;
  try {
    // The reader stops the parse by returning false from a callback; that, a syntax error and an
    // exception all end as nullopt.
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return reader.take();
}

DesktopPreferences cleaned_desktop_preferences(DesktopPreferences p) {
  const auto or_default = [](Result<std::string> checked, std::string_view fallback) {
    return checked ? std::move(checked).value() : std::string(fallback);
  };
  p.bazi_inspector_width = std::clamp(p.bazi_inspector_width, kBaziInspectorMinWidth, kBaziInspectorMaxWidth);
  p.coin_code = or_default(normalized_coin_code(p.coin_code), DesktopPreferences{}.coin_code);
  p.divination_tool = or_default(normalized_divination_tool(p.divination_tool), default_divination_tool());
  p.qimen_ding_ju_method =
      or_default(normalized_qimen_ding_ju_method(p.qimen_ding_ju_method), default_qimen_ding_ju_method());
  p.qimen_true_solar_city = or_default(normalized_qimen_true_solar_city(p.qimen_true_solar_city), "");
  if (p.qimen_true_solar_longitude && !is_valid_longitude(*p.qimen_true_solar_longitude)) {
    p.qimen_true_solar_longitude.reset();
  }
  // Runs after the range check, so dropping a longitude also switches the setting off: the cleaned
  // flag is never true without a longitude.
  if (!p.qimen_true_solar_longitude) p.qimen_true_solar_enabled = false;
  p.profile_birthday_mutation_date = or_default(normalized_preference_date(p.profile_birthday_mutation_date), "");
  // Relies on the date checked just above: without a valid date the count goes to 0, otherwise it
  // is capped, 200 becoming 3.
  p.profile_birthday_mutation_count = p.profile_birthday_mutation_date.empty()
                                          ? std::uint8_t{0}
                                          : std::min(p.profile_birthday_mutation_count, kBirthdayMutationsPerDay);
  p.ziwei_day_divide = or_default(normalized_ziwei_day_divide(p.ziwei_day_divide), default_ziwei_day_divide());
  // The stored number is overwritten whatever it was, so 3 becomes 5; no field is converted
  // according to it.
  p.version = kPreferencesVersion;
  return p;
}

DesktopPreferences desktop_preferences_from_content(std::string_view content) {
  // Exactly 8192 bytes are still parsed. The one extra byte the capped read may return trips this
  // test, so the cut-off start of a larger file is not parsed.
  if (content.size() > kPreferencesMaxBytes) return DesktopPreferences{};
  auto parsed = parse_desktop_preferences(content);
  return parsed ? cleaned_desktop_preferences(std::move(*parsed)) : DesktopPreferences{};
}

Result<std::filesystem::path> desktop_preferences_path(const AppHandle& app) {
  // A relative folder would depend on the working directory of the moment.
  if (app.config_dir.empty() || !app.config_dir.is_absolute()) return fail("PREFERENCES_PATH_UNAVAILABLE");
  return app.config_dir / kPreferencesFileName;
}

Result<DesktopPreferences> read_desktop_preferences(const AppHandle& app) {
  auto path = desktop_preferences_path(app);
  if (!path) return std::move(path).take_error();

  // A larger file is read only to one byte past the cap; a FIFO or device in its place fails.
  const platform::CappedFileRead read = platform::read_file_capped(*path, kPreferencesMaxBytes);
  switch (read.status) {
    case platform::CappedFileRead::Status::Missing:
      // Only an absent file or folder means "nothing stored yet"; a file in
      // place of a folder hides whatever the user had.
      if (read.folder_is_file) return read_failed();
      return DesktopPreferences{};
    // An error rather than the defaults: the commands write back the whole record they read, so
    // defaults would replace settings that merely could not be read.
    case platform::CappedFileRead::Status::Failed:
      return read_failed();
    case platform::CappedFileRead::Status::Content:
      break;
  }
  return desktop_preferences_from_content(read.bytes);
}

Result<NoReply> write_desktop_preferences(const AppHandle& app, const DesktopPreferences& prefs) {
  auto path = desktop_preferences_path(app);
  if (!path) return std::move(path).take_error();
  if (!path->has_parent_path()) return fail("PREFERENCES_PATH_UNAVAILABLE");

  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  if (ec) return write_failed();
  // Both checks come before the file is touched, so a refused record leaves the old file in place.
  // Text over the cap is refused because reading it back would give the defaults.
  const auto text = serialize_desktop_preferences(prefs);
  if (!text || text->size() > kPreferencesMaxBytes) return write_failed();
  if (!platform::write_file_atomically(*path, *text)) return write_failed();
  return NoReply{};
}

}  // namespace zuvo::shell
