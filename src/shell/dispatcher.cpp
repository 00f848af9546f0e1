/*
 * Finds a command by its exact name, runs it inline or on a worker, and wraps its Reply in the
 * JSON envelope the page reads. The registry sorts its entries once, when built, and every lookup
 * searches with that same ordering, so the two must change together. A name that is not found
 * returns false before the invocation is moved from, so the caller can still answer it.
 */
#include "shell/dispatcher.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zuvo::shell {

namespace {

bool shorter_or_before(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

CommandRegistry::CommandRegistry(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {
  // Sorting puts equal names side by side, which the adjacent check below relies on to catch
  // duplicates. Length counts first, so "zz" sorts before "abc".
  std::sort(entries_.begin(), entries_.end(),
            [](const CommandEntry& a, const CommandEntry& b) { return shorter_or_before(a.name, b.name); });
  auto same = std::adjacent_find(entries_.begin(), entries_.end(),
                                 [](const CommandEntry& a, const CommandEntry& b) { return a.name == b.name; });
  if (same != entries_.end()) throw std::logic_error("command registered twice: " + std::string(same->name));
}

const CommandEntry* CommandRegistry::find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const CommandEntry& e, std::string_view n) { return shorter_or_before(e.name, n); });
  if (it == entries_.end() || it->name != name) return nullptr;
  return &*it;
}

std::string Reply::value_text() const {
  if (!text.empty()) return text;
  std::string out;
  platform::append_json_text(out, value);
  return out;
}

std::string bridge_answer_text(const Reply& reply) {
  std::string out;
  if (reply.ok) {
    // The fixed part of a success answer is 20 characters, 19 before the value and the closing
    // brace.
    out.reserve(20 + (reply.text.empty() ? 64 : reply.text.size()));
    out += R"({"ok":true,"value":)";
    if (reply.text.empty()) {
      platform::append_json_text(out, reply.value);
    } else {
      out += reply.text;
    }
  } else {
    out += R"({"ok":false,"error":)";
    platform::append_json_text(out, reply.value);
  }
  out += '}';
  return out;
}

bool Dispatcher::dispatch_command(Invocation&& invocation) {
  const CommandEntry* entry = registry_.find(invocation.name);
  if (entry == nullptr) return false;
  if (entry->mode == CommandMode::Sync) {
    entry->run(env_, invocation);
    return true;
  }
  // Shared ownership keeps the invocation reachable in the catch below, where a failed spawn still
  // has to be answered.
  auto owned = std::make_shared<Invocation>(std::move(invocation));
  try {
    runner_.spawn([env = &env_, run = entry->run, owned] { run(*env, *owned); });
  } catch (const std::exception& ex) {
    owned->respond(Reply::failure(std::string("COMMAND_START_FAILED: ") + ex.what()));
  }
  return true;
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string command_not_allowed(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace zuvo::shell
