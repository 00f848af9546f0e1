// A command result that arrives later, for commands that must not hold a
// worker while they wait (a timer, a second request). A Promise completes it
// once from any thread; a Promise dropped without completing answers an error,
// so every call is still answered exactly once.
#pragma once

#include "shell/result.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zuvo {

template <class T>
class Deferred;

namespace detail {

template <class T>
struct DeferredState {
  std::mutex mutex;
  std::optional<Result<T>> result;      // held until a consumer attaches
  std::function<void(Result<T>)> sink;  // the one consumer, once attached
  bool done = false;                    // completed (first completion wins)

  void complete(Result<T> value) {
    std::function<void(Result<T>)> deliver;
    {
      std::lock_guard lock(mutex);
      if (done) return;
      done = true;
      if (!sink) {
        result.emplace(std::move(value));
        return;
      }
      deliver = std::move(sink);
      sink = nullptr;
    }
    deliver(std::move(value));
  }

  void attach(std::function<void(Result<T>)> consumer) {
    std::optional<Result<T>> ready;
    {
      std::lock_guard lock(mutex);
      if (!result) {
        sink = std::move(consumer);
        return;
      }
      ready.swap(result);
    }
    consumer(std::move(*ready));
  }
};

// Completes the state with an error if the last promise goes away unanswered.
template <class T>
struct PromiseKeeper {
  std::shared_ptr<DeferredState<T>> state = std::make_shared<DeferredState<T>>();
  ~PromiseKeeper() { state->complete(fail("INTERNAL_ERROR: a deferred result was abandoned")); }
};

template <class T>
struct is_deferred : std::false_type {};
template <class T>
struct is_deferred<Deferred<T>> : std::true_type {
  using value_type = T;
};

inline std::string unexpected_failure(const std::exception& ex) {
  return std::string("INTERNAL_ERROR: ") + ex.what();
}

}  // namespace detail

template <class T>
inline constexpr bool is_deferred_v = detail::is_deferred<T>::value;

template <class T>
class Promise {
 public:
  Promise() : keeper_(std::make_shared<detail::PromiseKeeper<T>>()) {}

  Deferred<T> deferred() const { return Deferred<T>(keeper_->state); }
  // Only the first completion counts; later ones are ignored.
  void complete(Result<T> value) const { keeper_->state->complete(std::move(value)); }

 private:
  std::shared_ptr<detail::PromiseKeeper<T>> keeper_;
};

template <class T>
class [[nodiscard]] Deferred {
 public:
  using value_type = T;

  Deferred(Result<T> ready) : state_(std::make_shared<detail::DeferredState<T>>()) {  // NOLINT: implicit by design
    state_->complete(std::move(ready));
  }
  Deferred(Error error) : Deferred(Result<T>(std::move(error))) {}  // NOLINT: implicit by design

  // Hands the result to `consumer` once it exists: at once when it already
  // does, else on the thread that completes it. Call once.
  void on_result(std::function<void(Result<T>)> consumer) && { state_->attach(std::move(consumer)); }

  // Maps the result with `f` (Result<T> -> Result<U> or Deferred<U>). An
  // exception from `f` becomes the error.
  template <class F>
  auto then(F f) && {
    using Out = std::invoke_result_t<F&, Result<T>>;
    if constexpr (is_deferred_v<Out>) {
      using U = typename Out::value_type;
      Promise<U> next;
      Deferred<U> out = next.deferred();
      std::move(*this).on_result([f = std::move(f), next](Result<T> r) mutable {
        try {
          f(std::move(r)).on_result([next](Result<U> u) { next.complete(std::move(u)); });
        } catch (const std::exception& ex) {
          next.complete(fail(detail::unexpected_failure(ex)));
        }
      });
      return out;
    } else {
      using U = std::decay_t<decltype(std::declval<Out>().value())>;
      Promise<U> next;
      Deferred<U> out = next.deferred();
      std::move(*this).on_result([f = std::move(f), next](Result<T> r) mutable {
        try {
          next.complete(f(std::move(r)));
        } catch (const std::exception& ex) {
          next.complete(fail(detail::unexpected_failure(ex)));
        }
      });
      return out;
    }
  }

  // Blocks until the result exists. For tests and tools; never on a worker
  // that the result itself may need.
  Result<T> wait() && {
    auto box = std::make_shared<std::pair<std::mutex, std::optional<Result<T>>>>();
    auto cv = std::make_shared<std::condition_variable>();
    std::move(*this).on_result([box, cv](Result<T> r) {
      std::lock_guard lock(box->first);
      box->second.emplace(std::move(r));
      cv->notify_all();
    });
    std::unique_lock lock(box->first);
    cv->wait(lock, [&] { return box->second.has_value(); });
    return std::move(*box->second);
  }

 private:
  friend class Promise<T>;
  explicit Deferred(std::shared_ptr<detail::DeferredState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::DeferredState<T>> state_;
};

}  // namespace zuvo
