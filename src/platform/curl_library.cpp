#include "platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace zuvo::platform::curl {

namespace {

// The run-time name of the libcurl4 package's library (the ABI the header describes).
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  Library functions;
  bool ok = false;
  std::string error;
};

template <class F>
bool bind(void* handle, const char* name, F& into, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(kSoname) + " has no " + name;
    return false;
  }
  into = reinterpret_cast<F>(symbol);
  return true;
}

Loaded open_library() {
  Loaded out;
  // Kept open for the life of the process: its handles may live until exit.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    out.error = why != nullptr ? why : std::string("cannot open ") + kSoname;
    return out;
  }
  Library& f = out.functions;
  // clang-format off
#define ZUVO_CURL_BIND(name) && bind(handle, "curl_" #name, f.name, out.error)
  out.ok = true ZUVO_CURL_FUNCTIONS(ZUVO_CURL_BIND);
#undef ZUVO_CURL_BIND
  // clang-format on
  return out;
}

const Loaded& loaded() {
  static const Loaded once = open_library();
  return once;
}

}  // namespace

const Library* library() {
  const Loaded& l = loaded();
  return l.ok ? &l.functions : nullptr;
}

std::string load_error() {
  return loaded().error;
}

}  // namespace zuvo::platform::curl
