// One HTTP answer as the pipeline hands it on, free of the HTTP library so
// that reply reading can be used (and fuzzed) on its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::service {

inline constexpr std::size_t kDefaultBodyCap = 1'048'576;

struct HttpHeader {
  std::string name;  // lower case
  std::string value;
};

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;  // of the final response, in arrival order
  std::string body;                 // at most the request's cap + 1 bytes
  bool body_over_cap = false;       // more than the cap arrived or was announced
  bool length_over_cap = false;     // announced by Content-Length: no body byte was read
  bool body_incomplete = false;     // the transfer broke after the headers

  std::optional<std::string_view> header(std::string_view lower_name) const {
    for (const auto& h : headers) {
      if (h.name == lower_name) return h.value;
    }
    return std::nullopt;
  }
};

}  // namespace zuvo::service
