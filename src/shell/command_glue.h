// Turns a typed command function into a registry entry: reads each declared
// argument in order, calls the function and answers the invocation once.
// The generated registry instantiates `run_command` for every command.
#pragma once

#include "shell/args.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/dispatcher.h"
#include "shell/result.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zuvo::shell {

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  constexpr FixedString(const char (&s)[N]) {  // NOLINT: literal conversion by design
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <FixedString Key, class T>
struct Required {
  using value_type = T;
  using inner_type = T;
  static constexpr std::string_view key = Key.view();
  static constexpr bool optional = false;
};

template <FixedString Key, class T>
struct Optional {
  using value_type = std::optional<T>;
  using inner_type = T;
  static constexpr std::string_view key = Key.view();
  static constexpr bool optional = true;
};

// Not read from the page: the window the call came from.
struct CallingWindow {
  using value_type = WindowRef;
  static constexpr bool shell_supplied = true;
};

namespace detail {

template <class A>
bool read_json_argument(const Invocation& inv, typename A::value_type& out, std::string& error) {
  if (std::holds_alternative<RawBytes>(inv.payload)) {
    error = argument_error(A::key, inv.name, bytes_payload_detail(inv.name, A::key));
    return false;
  }
  const Json& object = std::get<Json>(inv.payload);
  const Json* value = nullptr;
  if (object.is_object()) {
    auto it = object.find(A::key);
    if (it != object.end()) value = &*it;
  }
  if constexpr (A::optional) {
    if (value == nullptr || value->is_null()) {
      out.reset();
      return true;
    }
    typename A::inner_type inner{};
    if (auto mismatch = ArgReader<typename A::inner_type>::read(*value, inner)) {
      error = argument_error(A::key, inv.name, *mismatch);
      return false;
    }
    out = std::move(inner);
    return true;
  } else {
    if (value == nullptr) {
      error = argument_error(A::key, inv.name, missing_key_detail(inv.name, A::key));
      return false;
    }
    if (auto mismatch = ArgReader<typename A::inner_type>::read(*value, out)) {
      error = argument_error(A::key, inv.name, *mismatch);
      return false;
    }
    return true;
  }
}

template <class A>
bool read_argument(const Invocation& inv, typename A::value_type& out, std::string& error) {
  if constexpr (requires { A::shell_supplied; }) {
    out = inv.window;
    return true;
  } else {
    return read_json_argument<A>(inv, out, error);
  }
}

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

template <class T>
Json reply_json(T&& value) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, NoReply>) {
    return nullptr;
  } else if constexpr (is_optional_v<V>) {
    return value ? Json(std::move(*value)) : Json(nullptr);
  } else {
    return Json(std::forward<T>(value));
  }
}

// A reply record may have a written form of its own (found by lookup in its
// namespace): `std::optional<std::string> reply_text(const T&)`.
template <class V>
concept HasReplyText = requires(const V& v) {
  { reply_text(v) } -> std::same_as<std::optional<std::string>>;
};

template <class T>
Reply success_reply(T&& value) {
  using V = std::decay_t<T>;
  if constexpr (HasReplyText<V>) {
    auto text = reply_text(std::as_const(value));
    Reply reply = Reply::success(reply_json(std::forward<T>(value)));
    if (text) reply.text = std::move(*text);
    return reply;
  } else {
    return Reply::success(reply_json(std::forward<T>(value)));
  }
}

}  // namespace detail

template <auto Fn, class... Args>
void run_command(const CommandEnv& env, Invocation& inv) {
  std::tuple<typename Args::value_type...> values{};
  std::string error;
  using Pack = std::tuple<Args...>;
  const bool read = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (detail::read_argument<std::tuple_element_t<I, Pack>>(inv, std::get<I>(values), error) && ...);
  }(std::index_sequence_for<Args...>{});
  if (!read) {
    inv.respond(Reply::failure(std::move(error)));
    return;
  }
  using Returned = std::invoke_result_t<decltype(Fn), const CommandEnv&, typename Args::value_type...>;
  if constexpr (is_deferred_v<Returned>) {
    // Completes later, possibly on another thread: the reply callback moves
    // into the continuation because the invocation does not outlive this call.
    auto respond = std::make_shared<std::function<void(Reply)>>(std::move(inv.respond));
    try {
      Returned later = std::apply([&](auto&... v) { return Fn(env, std::move(v)...); }, values);
      std::move(later).on_result([respond, name = inv.name](auto result) {
        Reply reply;
        try {
          reply = result.ok() ? detail::success_reply(std::move(result).value())
                              : Reply::failure(result.error());
        } catch (const std::exception& ex) {
          reply = Reply::failure("command " + name + " failed unexpectedly: " + ex.what());
        }
        (*respond)(std::move(reply));
      });
    } catch (const std::exception& ex) {
      (*respond)(Reply::failure("command " + inv.name + " failed unexpectedly: " + ex.what()));
    }
  } else {
    Reply reply;
    try {
      auto result = std::apply([&](auto&... v) { return Fn(env, std::move(v)...); }, values);
      reply = result.ok() ? detail::success_reply(std::move(result).value())
                          : Reply::failure(result.error());
    } catch (const std::exception& ex) {
      // A command that throws is a defect; the page still gets one answer.
      reply = Reply::failure("command " + inv.name + " failed unexpectedly: " + ex.what());
    }
    inv.respond(std::move(reply));
  }
}

}  // namespace zuvo::shell
