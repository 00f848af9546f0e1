// Reading a record argument (an `input` object of the page) member by member
// with the same typed readers as a command's own arguments. A record comes as
// an object, or as an array holding the members in their declared order.
//
//   static std::optional<std::string> read_arg(const Json& v, SaveInput& out) {
//     SaveInput read;
//     auto error = RecordArgs(v, "SaveInput").required("name", read.name).optional("note", read.note).finish();
//     if (!error) out = std::move(read);
//     return error;
//   }
//
// Object form: keys not declared are ignored; a member of the wrong type is
// reported before a missing one; a null or absent optional member is absent.
#pragma once

#include "platform/json.h"
#include "shell/args.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

class RecordArgs {
 public:
  RecordArgs(const Json& value, std::string_view record_name) : value_(value), name_(record_name) {
    if (!value.is_object() && !value.is_array()) wrong_type_ = mismatch(value, "struct " + name_);
  }

  template <class T>
  RecordArgs& required(std::string_view key, T& into) {
    if (const Json* v = member(key, false)) note(ArgReader<T>::read(*v, into));
    return *this;
  }

  template <class T>
  RecordArgs& optional(std::string_view key, std::optional<T>& into) {
    into.reset();
    if (const Json* v = member(key, true); v != nullptr && !v->is_null()) {
      T inner{};
      auto error = ArgReader<T>::read(*v, inner);
      if (!error) into = std::move(inner);
      note(std::move(error));
    }
    return *this;
  }

  // The first failure, or nothing when every member was read.
  std::optional<std::string> finish() const {
    if (wrong_type_) return wrong_type_;
    if (value_.is_array() && value_.size() > count_) {
      return "invalid length " + std::to_string(value_.size()) + ", expected fewer elements in array";
    }
    if (short_array_) {
      return "invalid length " + std::to_string(value_.size()) + ", expected struct " + name_ + " with " +
             std::to_string(count_) + " elements";
    }
    if (missing_) return "missing field `" + *missing_ + "`";
    return std::nullopt;
  }

 private:
  // The member's value, or null when it is absent (noted when required).
  const Json* member(std::string_view key, bool optional) {
    const std::size_t index = count_++;
    if (wrong_type_ || short_array_) return nullptr;
    if (value_.is_array()) {
      if (index < value_.size()) return &value_[index];
      short_array_ = true;
      return nullptr;
    }
    if (!value_.is_object()) return nullptr;
    if (auto it = value_.find(key); it != value_.end()) return &*it;
    if (!optional && !missing_) missing_ = std::string(key);
    return nullptr;
  }

  void note(std::optional<std::string> error) {
    if (error && !wrong_type_) wrong_type_ = std::move(error);
  }

  const Json& value_;
  std::string name_;
  std::size_t count_ = 0;
  bool short_array_ = false;
  std::optional<std::string> wrong_type_;
  std::optional<std::string> missing_;
};

}  // namespace zuvo::shell
