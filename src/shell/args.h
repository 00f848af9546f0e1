// Typed reading of command arguments from the page's JSON object.
//
// Integers must be JSON integers inside the type's range, an optional
// argument is absent when its key is missing or null, and members that no
// argument names are ignored. Every failure becomes the one argument error
// text the page sees.
#pragma once

#include "platform/json.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zuvo::shell {

// How a JSON value is named in a mismatch description.
std::string describe_json_value(const Json& value);
std::string mismatch(const Json& value, std::string_view expected);
std::string invalid_value(const Json& value, std::string_view expected);

std::string argument_error(std::string_view key, std::string_view command, std::string_view detail);
std::string missing_key_detail(std::string_view command, std::string_view key);
std::string bytes_payload_detail(std::string_view command, std::string_view key);

// ArgReader<T>::read(json, out) answers nullopt on success, else the mismatch
// description. Records provide `static std::optional<std::string> read_arg(const Json&, T&)`.
template <class T>
struct ArgReader;

template <>
struct ArgReader<std::string> {
  static std::optional<std::string> read(const Json& v, std::string& out) {
    if (!v.is_string()) return mismatch(v, "a string");
    out = v.get_ref<const std::string&>();
    return std::nullopt;
  }
};

template <>
struct ArgReader<bool> {
  static std::optional<std::string> read(const Json& v, bool& out) {
    if (!v.is_boolean()) return mismatch(v, "a boolean");
    out = v.get<bool>();
    return std::nullopt;
  }
};

template <class T>
constexpr std::string_view integer_type_name() {
  if constexpr (std::is_same_v<T, std::int8_t>) return "i8";
  else if constexpr (std::is_same_v<T, std::int16_t>) return "i16";
  else if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
  else if constexpr (std::is_same_v<T, std::int64_t>) return "i64";
  else if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
  else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
  else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
  else return "u64";
}

template <std::integral T>
  requires(!std::is_same_v<T, bool>)
struct ArgReader<T> {
  static std::optional<std::string> read(const Json& v, T& out) {
    constexpr auto name = integer_type_name<T>();
    if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return invalid_value(v, name);
      out = static_cast<T>(n);
      return std::nullopt;
    }
    if (v.is_number_integer()) {
      const auto n = v.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (n < 0) return invalid_value(v, name);
        if (static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          return invalid_value(v, name);
        }
      } else {
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
          return invalid_value(v, name);
        }
      }
      out = static_cast<T>(n);
      return std::nullopt;
    }
    return mismatch(v, name);
  }
};

template <>
struct ArgReader<double> {
  static std::optional<std::string> read(const Json& v, double& out) {
    if (!v.is_number()) return mismatch(v, "f64");
    out = v.get<double>();
    return std::nullopt;
  }
};

template <class T>
struct ArgReader<std::vector<T>> {
  static std::optional<std::string> read(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return mismatch(v, "a sequence");
    out.clear();
    out.reserve(v.size());
    for (const Json& item : v) {
      T element{};
      if (auto err = ArgReader<T>::read(item, element)) return err;
      out.push_back(std::move(element));
    }
    return std::nullopt;
  }
};

template <class T>
concept RecordArgument = requires(const Json& v, T& out) {
  { T::read_arg(v, out) } -> std::same_as<std::optional<std::string>>;
};

template <RecordArgument T>
struct ArgReader<T> {
  static std::optional<std::string> read(const Json& v, T& out) { return T::read_arg(v, out); }
};

}  // namespace zuvo::shell
