#include "platform/json.h"

#include <iterator>
#include <map>
#include <vector>

namespace zuvo::platform {

namespace {

// SAX handler that builds the DOM itself so depth and duplicate keys can be
// checked while reading, before any deep structure exists.
class LimitedBuilder {
 public:
  explicit LimitedBuilder(const JsonReadOptions& options) : options_(options) { stack_.reserve(4); }

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
  bool string(Json::string_t& v) { return put(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& k) {
    Frame& top = stack_.back();
    const auto& members = top.value.get_ref<const Json::object_t&>();
    std::size_t at = members.size();
    if (members.size() < kIndexedKeys) {
      // A page message has a handful of keys: a scan costs less than an index.
      std::size_t i = 0;
      for (const auto& member : members) {
        if (member.first == k) {
          at = i;
          break;
        }
        ++i;
      }
    } else {
      if (top.positions.empty()) {
        std::size_t i = 0;
        for (const auto& member : members) top.positions.emplace(member.first, i++);
      }
      at = top.positions.try_emplace(k, members.size()).first->second;
    }
    if (at < members.size() && options_.reject_duplicate_keys) return fail("duplicate key \"" + k + "\"");
    top.slot = at;
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    return fail(ex.what());
  }

  Json take() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    Json value;
    std::string key;
    std::size_t slot = 0;  // where the value of `key` goes
    // Key positions, once the object has kIndexedKeys keys: a large object
    // is built without a linear search per key.
    std::map<std::string, std::size_t> positions;
  };
  static constexpr std::size_t kIndexedKeys = 16;

  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  bool put(Json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return true;
    }
    Frame& top = stack_.back();
    if (top.value.is_array()) {
      top.value.push_back(std::move(v));
      return true;
    }
    auto& members = top.value.get_ref<Json::object_t&>();
    if (top.slot < members.size()) {
      // A repeated key: the last value wins, in the first place.
      std::next(members.begin(), static_cast<std::ptrdiff_t>(top.slot))->second = std::move(v);
    } else {
      members.emplace_back(std::move(top.key), std::move(v));
    }
    return true;
  }

  bool open(Json container) {
    if (stack_.size() >= options_.max_depth) return fail("nesting too deep");
    stack_.push_back(Frame{std::move(container), {}, 0, {}});
    return true;
  }

  bool close() {
    Json done = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(done));
  }

  const JsonReadOptions& options_;
  std::vector<Frame> stack_;
  Json root_;
  std::string error_;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options,
                               std::string* error) {
  LimitedBuilder builder(options);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& ex) {
    if (error) *error = ex.what();
    return std::nullopt;
  }
  if (!ok) {
    if (error) *error = builder.error().empty() ? "invalid JSON" : builder.error();
    return std::nullopt;
  }
  return builder.take();
}

void append_json_text(std::string& out, const Json& value) {
  // Written straight into `out`: an answer's envelope is not built as a second string.
  nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                            Json::error_handler_t::replace);
  writer.dump(value, false, false, 0);
}

std::string sorted_json_text(const Json& value) {
  // nlohmann::json keeps its objects in a std::map, ordered by bytes.
  return nlohmann::json(value).dump();
}

}  // namespace zuvo::platform
