// The managed states: one object per kind, created at start-up in a fixed
// order and kept for the run. The shell keeps them without knowing their
// types, so a feature's state lives in the feature's own folder; commands
// reach theirs with `env.states.get<T>()`.
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zuvo::shell {

class ManagedStates {
 public:
  ManagedStates() = default;
  ManagedStates(const ManagedStates&) = delete;
  ManagedStates& operator=(const ManagedStates&) = delete;
  // Later states may refer to earlier ones: they go first.
  ~ManagedStates() {
    while (!slots_.empty()) slots_.pop_back();
  }

  // Creates the one state of type T. A second T is a wiring fault.
  template <class T, class... Args>
  T& manage(Args&&... args) {
    if (find(key<T>()) != nullptr) throw std::logic_error("a managed state was registered twice");
    auto state = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *state;
    slots_.push_back(Slot{key<T>(), std::move(state)});
    return ref;
  }

  // The state of type T; a command asking for a state nobody registered is a
  // wiring fault, answered as the command's failure rather than a crash.
  template <class T>
  T& get() const {
    if (void* state = find(key<T>())) return *static_cast<T*>(state);
    throw std::logic_error("a command asked for a state that is not managed");
  }

 private:
  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }

  void* find(const void* k) const {
    for (const auto& slot : slots_) {
      if (slot.key == k) return slot.state.get();
    }
    return nullptr;
  }

  struct Slot {
    const void* key;
    std::shared_ptr<void> state;
  };
  std::vector<Slot> slots_;  // a handful of states: a scan beats a map
};

// Registers every state of the application in its start-up order (the
// session first). Generated from the command table.
void manage_application_states(ManagedStates& states);

}  // namespace zuvo::shell
