// A session store held in memory, for tests of the session and sign-in
// commands: the keychain's contract without a Secret Service. Each operation
// can be made to fail with a given store failure, or to throw.
#pragma once

#include "account/session_store.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace zuvo::account {

class MemorySessionStore final : public SessionSecretStore {
 public:
  enum class Op { Read, Write, Remove };

  std::optional<std::string> contents() const {
    std::lock_guard lock(mutex_);
    return contents_;
  }
  // Seeds or wipes the item as another program would.
  void set_contents(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    contents_ = std::move(text);
  }
  // Every later call of `op` answers `failure` (nothing: works again).
  void fail(Op op, std::optional<Failure> failure) {
    std::lock_guard lock(mutex_);
    slot(op).failure = std::move(failure);
  }
  // Every later call of `op` throws, as a defect in the store would.
  void throw_on(Op op, bool on) {
    std::lock_guard lock(mutex_);
    slot(op).throws = on;
  }

  std::variant<std::optional<std::string>, Failure> read() override {
    std::lock_guard lock(mutex_);
    if (auto f = check(Op::Read)) return *f;
    return contents_;
  }
  std::optional<Failure> write(const std::string& text) override {
    std::lock_guard lock(mutex_);
    if (auto f = check(Op::Write)) return f;
    contents_ = text;
    return std::nullopt;
  }
  std::optional<Failure> remove() override {
    std::lock_guard lock(mutex_);
    if (auto f = check(Op::Remove)) return f;
    contents_.reset();
    return std::nullopt;
  }

 private:
  struct Script {
    std::optional<Failure> failure;
    bool throws = false;
  };

  Script& slot(Op op) { return scripts_[static_cast<int>(op)]; }
  std::optional<Failure> check(Op op) {
    if (slot(op).throws) throw std::runtime_error("session store defect");
    return slot(op).failure;
  }

  mutable std::mutex mutex_;
  std::optional<std::string> contents_;
  Script scripts_[3];
};

}  // namespace zuvo::account
