#include "service/http_client.h"

#include "platform/curl_library.h"
#include "platform/worker_pool.h"
#include "service/client_identity.h"
#include "shell/config.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace libcurl = zuvo::platform::curl;

namespace zuvo::service {

namespace {

constexpr std::string_view kClientInitFailure = "无法初始化安全网络连接: ";
// A reply whose status line and headers exceed this is not an answer.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_control(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

bool is_unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { libcurl::url_cleanup(u); }
};
struct CurlEasyDeleter {
  void operator()(CURL* c) const { libcurl::easy_cleanup(c); }
};
struct CurlListDeleter {
  void operator()(curl_slist* l) const { libcurl::slist_free_all(l); }
};
struct CurlMimeDeleter {
  void operator()(curl_mime* m) const { libcurl::mime_free(m); }
};

// A form part's bytes handed to libcurl as it reads them, without a copy.
struct PartReader {
  const std::string* data = nullptr;
  std::size_t offset = 0;
};

std::size_t read_part(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& r = *static_cast<PartReader*>(user);
  const std::size_t n = std::min(size * count, r.data->size() - r.offset);
  std::copy_n(r.data->data() + r.offset, n, buffer);
  r.offset += n;
  return n;
}

int seek_part(void* user, curl_off_t offset, int origin) {
  auto& r = *static_cast<PartReader*>(user);
  if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > r.data->size()) {
    return CURL_SEEKFUNC_CANTSEEK;
  }
  r.offset = static_cast<std::size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

std::optional<std::string> url_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (libcurl::url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out(text);
  libcurl::free(text);
  return out;
}

// State of one transfer, filled by libcurl's callbacks.
struct Transfer {
  std::size_t cap = kDefaultBodyCap;
  bool wants_body = true;
  HttpResponse response;
  bool headers_done = false;
  bool stopped_on_purpose = false;  // cap reached or body not wanted
  std::size_t header_bytes = 0;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  t.header_bytes += length;
  if (t.header_bytes > kMaxHeaderBytes) return 0;
  // Lines after the final headers are chunked-body trailers: never a new response.
  if (t.headers_done) return length;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (line.substr(0, 5) == "HTTP/") {
    // A new response (an interim 1xx comes before the final one).
    t.response = HttpResponse{};
    t.headers_done = false;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4) return 0;
    int status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
      if (line[i] < '0' || line[i] > '9') return 0;
      status = status * 10 + (line[i] - '0');
    }
    t.response.status = status;
    return length;
  }
  if (line.empty()) {
    if (t.response.status < 200) return length;  // end of an interim response
    t.headers_done = true;
    if (!t.wants_body) {
      t.stopped_on_purpose = true;
      return 0;
    }
    // An announced length over the cap is refused before any body byte.
    if (auto announced = t.response.header("content-length")) {
      std::uint64_t n = 0;
      bool digits = !announced->empty();
      for (char c : *announced) {
        if (c < '0' || c > '9') {
          digits = false;
          break;
        }
        n = n > (UINT64_MAX - 9) / 10 ? UINT64_MAX : n * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (digits && n > t.cap) {
        t.response.body_over_cap = true;
        t.response.length_over_cap = true;
        t.stopped_on_purpose = true;
        return 0;
      }
    }
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    t.response.headers.push_back({lowered(line.substr(0, colon)), std::string(value)});
  }
  return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::size_t room = t.cap + 1 - t.response.body.size();
  t.response.body.append(data, std::min(length, room));
  if (t.response.body.size() > t.cap) {
    // cap + 1 bytes are enough to know the body is too large: stop reading.
    t.response.body_over_cap = true;
    t.stopped_on_purpose = true;
    return 0;
  }
  return length;
}

template <class T>
bool set(CURL* curl, CURLoption option, T value) {
  return libcurl::easy_setopt(curl, option, value) == CURLE_OK;
}

// "type/subtype" of token characters, as a part's Content-Type line takes it.
bool is_media_type(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) return false;
  const std::string_view type = text.substr(0, slash);
  const std::string_view subtype = text.substr(slash + 1);
  return std::all_of(type.begin(), type.end(), is_token_char) &&
         std::all_of(subtype.begin(), subtype.end(), is_token_char);
}

// The mime body of a form request; `readers` keep each part's read position.
std::unique_ptr<curl_mime, CurlMimeDeleter> mime_form(CURL* curl, const std::vector<FormPart>& parts,
                                                      std::vector<PartReader>& readers) {
  std::unique_ptr<curl_mime, CurlMimeDeleter> mime(libcurl::mime_init(curl));
  if (!mime) return nullptr;
  readers.assign(parts.size(), PartReader{});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const FormPart& p = parts[i];
    curl_mimepart* part = libcurl::mime_addpart(mime.get());
    static const std::string kNothing;
    readers[i].data = p.data ? p.data.get() : &kNothing;
    const auto size = static_cast<curl_off_t>(readers[i].data->size());
    if (part == nullptr || libcurl::mime_name(part, p.name.c_str()) != CURLE_OK ||
        libcurl::mime_data_cb(part, size, &read_part, &seek_part, nullptr, &readers[i]) != CURLE_OK) {
      return nullptr;
    }
    if (!p.file_name.empty() && libcurl::mime_filename(part, p.file_name.c_str()) != CURLE_OK) return nullptr;
    if (!p.content_type.empty() && libcurl::mime_type(part, p.content_type.c_str()) != CURLE_OK) return nullptr;
  }
  return mime;
}

}  // namespace

std::string_view method_name(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Delete:
      return "DELETE";
  }
  return "GET";
}

std::optional<std::string> url_origin(std::string_view url) {
  if (url.empty() || std::any_of(url.begin(), url.end(), [](char c) { return is_control(c) || c == ' '; })) {
    return std::nullopt;
  }
  std::unique_ptr<CURLU, CurlUrlDeleter> handle(libcurl::url());
  if (!handle) return std::nullopt;
  const std::string text(url);
  if (libcurl::url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = url_part(handle.get(), CURLUPART_SCHEME);
  auto host = url_part(handle.get(), CURLUPART_HOST);
  auto port = url_part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  if (url_part(handle.get(), CURLUPART_USER) || url_part(handle.get(), CURLUPART_PASSWORD)) return std::nullopt;
  const std::string s = lowered(*scheme);
  if (s != "http" && s != "https") return std::nullopt;
  return s + "://" + lowered(*host) + ":" + *port;
}

std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (is_unreserved(c)) {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> path_segment(std::string_view id) {
  if (id.empty()) return std::nullopt;
  // Dot segments would be resolved away by the URL parser.
  if (id == ".") return "%2E";
  if (id == "..") return "%2E%2E";
  return percent_encoded(id);
}

ApiRequest::ApiRequest(const shell::AppHandle& app, HttpMethod method, std::string_view path) : method_(method) {
  std::string_view origin = app.api_origin;
  while (!origin.empty() && origin.back() == '/') origin.remove_suffix(1);
  auto canonical = url_origin(origin);
  if (!canonical || origin.find_first_of("?#") != std::string_view::npos) {
    refuse("the API origin is not an http(s) origin");
    return;
  }
  api_origin_ = *canonical;
  const bool path_ok = !path.empty() && path.front() == '/' && std::none_of(path.begin(), path.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b >= 0x7F || c == '?' || c == '#' || c == '\\';
  });
  if (!path_ok) {
    refuse("the request path is not a plain absolute path");
    return;
  }
  url_ = std::string(origin) + std::string(path);
}

ApiRequest ApiRequest::to_url(const shell::AppHandle& app, HttpMethod method, std::string_view url) {
  ApiRequest request;
  request.method_ = method;
  request.off_origin_ = true;
  if (auto canonical = url_origin(app.api_origin)) request.api_origin_ = *canonical;
  if (!url_origin(url) || url.find('#') != std::string_view::npos) {
    request.refuse("the URL is not an absolute http(s) URL");
    return request;
  }
  request.url_ = std::string(url);
  request.has_query_ = url.find('?') != std::string_view::npos;
  return request;
}

ApiRequest ApiRequest::on_api_origin(const shell::AppHandle& app, HttpMethod method, std::string_view url) {
  ApiRequest request = to_url(app, method, url);
  if (!request.build_error_.empty()) return request;
  if (request.api_origin_.empty() || url_origin(url) != request.api_origin_) {
    request.refuse("the URL is not on the API origin");
    return request;
  }
  request.off_origin_ = false;
  return request;
}

void ApiRequest::refuse(std::string why) {
  if (build_error_.empty()) build_error_ = std::move(why);
}

ApiRequest& ApiRequest::header(std::string_view name, std::string_view value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), is_token_char)) {
    refuse("a header name is not a token");
  } else if (std::any_of(value.begin(), value.end(), is_control)) {
    // CR or LF would split the header; other controls are refused alike.
    refuse("the value of header " + lowered(name) + " holds a control character");
  } else {
    headers_.push_back({lowered(name), std::string(value)});
  }
  return *this;
}

ApiRequest& ApiRequest::bearer(std::string_view token) {
  if (off_origin_) {
    refuse("the session token goes only to the API origin");
    return *this;
  }
  carries_token_ = true;
  return header("authorization", "Bearer " + std::string(token));
}

ApiRequest& ApiRequest::language(std::string_view locale) {
  return header("x-custom-lang", locale);
}

ApiRequest& ApiRequest::query(std::string_view key, std::string_view value) {
  if (!build_error_.empty()) return *this;
  url_ += has_query_ ? '&' : '?';
  url_ += percent_encoded(key);
  url_ += '=';
  url_ += percent_encoded(value);
  has_query_ = true;
  return *this;
}

ApiRequest& ApiRequest::json_body(const Json& body) {
  std::string text;
  try {
    // Bodies go out with sorted keys at every level, whatever order built them.
    text = platform::sorted_json_text(body);
  } catch (const std::exception&) {
    refuse("the request body is not valid JSON text");
    return *this;
  }
  return this->body(std::move(text), "application/json");
}

ApiRequest& ApiRequest::body(std::string bytes, std::string_view content_type) {
  if (!form_.empty()) refuse("the request already has a body");
  header("content-type", content_type);
  body_ = std::move(bytes);
  return *this;
}

ApiRequest& ApiRequest::form(std::vector<FormPart> parts) {
  auto unsafe = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return is_control(c) || c == '"'; });
  };
  if (body_ || !form_.empty()) {
    refuse("the request already has a body");
    return *this;
  }
  for (const FormPart& part : parts) {
    if (part.name.empty() || unsafe(part.name) || unsafe(part.file_name)) {
      refuse("a form part's name cannot be sent");
      return *this;
    }
    if (!part.content_type.empty() && !is_media_type(part.content_type)) {
      refuse("a form part's content type cannot be sent");
      return *this;
    }
  }
  form_ = std::move(parts);
  return *this;
}

ApiRequest& ApiRequest::body_cap(std::size_t bytes) {
  cap_ = bytes;
  return *this;
}

ApiRequest& ApiRequest::headers_only() {
  headers_only_ = true;
  return *this;
}

void desktop_request(ApiRequest& request, const shell::AppHandle& app) {
  desktop_request(request, app, installation_id_store());
}

void desktop_request(ApiRequest& request, const shell::AppHandle& app, InstallationIdStore& ids) {
  request.header("x-distribution-channel", config::kDistributionChannel)
      .header("x-platform", config::kPlatform)
      .header("x-app-version", config::kVersionText)
      .header("x-device-architecture", identity::kDeviceArchitecture)
      .header("x-device-model", identity::kDeviceModel)
      .header("x-os-family", identity::kOsFamily)
      .header("user-agent", identity::user_agent());
  // Without an id the request simply goes without the header.
  if (auto id = ids.resolve(app.config_dir)) request.header("x-client-installation-id", *id);
}

platform::WorkerPool& ApiClient::pool() const {
  return pool_ ? *pool_ : platform::shared_worker_pool();
}

Result<ApiClient> api_client_with_timeout(const shell::AppHandle& app, std::chrono::milliseconds timeout) {
  if (libcurl::library() == nullptr) return fail(std::string(kClientInitFailure) + libcurl::load_error());
  static const CURLcode init = libcurl::global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) return fail(std::string(kClientInitFailure) + libcurl::easy_strerror(init));
  const curl_version_info_data* info = libcurl::version_info(CURLVERSION_NOW);
  if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) {
    return fail(std::string(kClientInitFailure) + "the HTTP library has no TLS support");
  }
  if (!app.ca_file.empty()) {
    std::FILE* f = std::fopen(app.ca_file.c_str(), "rb");
    if (f == nullptr) return fail(std::string(kClientInitFailure) + "the CA file cannot be read");
    std::fclose(f);
  }
  ApiClient client(timeout, app.ca_file);
  client.connect_to_ = app.connect_to;
  return client;
}

Result<HttpResponse> ApiClient::perform(const ApiRequest& request) const {
  if (!request.build_error().empty()) return fail("request not sent: " + request.build_error());
  if (request.carries_token()) {
    auto target = url_origin(request.url());
    if (!target || request.api_origin().empty() || *target != request.api_origin()) {
      return fail("request not sent: the session token goes only to the API origin");
    }
  }

  // Declared before the handle, so the form outlives the transfer using it.
  std::vector<PartReader> readers;
  std::unique_ptr<curl_mime, CurlMimeDeleter> mime;

  std::unique_ptr<CURL, CurlEasyDeleter> handle(libcurl::easy_init());
  if (!handle) return fail("no transfer handle");
  CURL* curl = handle.get();

  std::unique_ptr<curl_slist, CurlListDeleter> list;
  auto add = [&](const std::string& line) {
    curl_slist* grown = libcurl::slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  bool ok = true;
  for (const auto& h : request.headers()) {
    // "name;" is libcurl's way to send a header with an empty value.
    ok = ok && add(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  ok = ok && add("Expect:");  // no 100-continue round trip
  const bool has_form = !request.form_parts().empty();
  // libcurl writes a form's Content-Type with its boundary itself.
  if (!request.request_body() && !has_form) ok = ok && add("Content-Type:");
  if (!ok) return fail("out of memory");

  Transfer transfer;
  transfer.cap = request.cap();
  transfer.wants_body = request.wants_body();

  const long connect_ms = static_cast<long>(kConnectTimeout.count());
  const long total_ms = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout_.count()));
  ok = set(curl, CURLOPT_URL, request.url().c_str()) && set(curl, CURLOPT_NOSIGNAL, 1L) &&
       set(curl, CURLOPT_PROTOCOLS_STR, "http,https") && set(curl, CURLOPT_FOLLOWLOCATION, 0L) &&
       // No proxy from the environment: the program reads no environment variable.
       set(curl, CURLOPT_PROXY, "") && set(curl, CURLOPT_CONNECTTIMEOUT_MS, connect_ms) &&
       set(curl, CURLOPT_TIMEOUT_MS, total_ms) && set(curl, CURLOPT_SSL_VERIFYPEER, 1L) &&
       set(curl, CURLOPT_SSL_VERIFYHOST, 2L) && set(curl, CURLOPT_SSLVERSION, long{CURL_SSLVERSION_TLSv1_2}) &&
       set(curl, CURLOPT_HTTPHEADER, list.get()) && set(curl, CURLOPT_HEADERFUNCTION, &on_header) &&
       set(curl, CURLOPT_HEADERDATA, &transfer) && set(curl, CURLOPT_WRITEFUNCTION, &on_body) &&
       set(curl, CURLOPT_WRITEDATA, &transfer);
  std::unique_ptr<curl_slist, CurlListDeleter> mappings;
  for (const auto& entry : connect_to_) {
    curl_slist* grown = libcurl::slist_append(mappings.get(), entry.c_str());
    if (grown == nullptr) return fail("out of memory");
    (void)mappings.release();
    mappings.reset(grown);
  }
  if (ok && mappings) ok = set(curl, CURLOPT_CONNECT_TO, mappings.get());
  if (ok && !ca_file_.empty()) {
    // Only the given anchors: a test CA must not widen the system store.
    ok = set(curl, CURLOPT_CAINFO, ca_file_.c_str()) && set(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  }
  if (ok) {
    const auto& body = request.request_body();
    switch (request.method()) {
      case HttpMethod::Get:
        ok = set(curl, CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Post:
        ok = set(curl, CURLOPT_POST, 1L);
        break;
      default:
        ok = set(curl, CURLOPT_CUSTOMREQUEST, std::string(method_name(request.method())).c_str());
        break;
    }
    // POST, PUT and PATCH always announce a length, 0 when they carry nothing.
    const bool announces_length = request.method() != HttpMethod::Get && request.method() != HttpMethod::Delete;
    if (ok && has_form) {
      mime = mime_form(curl, request.form_parts(), readers);
      ok = mime != nullptr && set(curl, CURLOPT_MIMEPOST, mime.get());
    } else if (ok && (body || announces_length)) {
      static const std::string kEmpty;
      const std::string& bytes = body ? *body : kEmpty;
      ok = set(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size())) &&
           set(curl, CURLOPT_POSTFIELDS, bytes.c_str());
    }
  }
  if (!ok) return fail("the transfer could not be set up");

  const CURLcode rc = libcurl::easy_perform(curl);
  if (!transfer.headers_done) {
    return fail(rc == CURLE_OK ? std::string("no response") : std::string(libcurl::easy_strerror(rc)));
  }
  if (rc != CURLE_OK && !transfer.stopped_on_purpose) transfer.response.body_incomplete = true;
  return std::move(transfer.response);
}

bool is_retried_status(int status) {
  switch (status) {
    case 408:
    case 413:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504:
    case 520:
    case 521:
    case 522:
    case 524:
      return true;
    default:
      return false;
  }
}

Result<HttpResponse> send_once(const ApiClient& client, const ApiRequest& request, std::string_view network_code) {
  auto outcome = client.perform(request);
  if (!outcome) return fail(std::string(network_code));  // the transport error itself is dropped
  return outcome;
}

Deferred<HttpResponse> send_idempotent_get(const ApiClient& client, ApiRequest request, std::string network_code) {
  auto first = client.perform(request);
  // A request that was refused while being built has no copy to send again.
  const bool repeatable = request.method() == HttpMethod::Get && request.build_error().empty();
  if (!repeatable || (first && !is_retried_status(first->status))) {
    if (!first) return fail(std::move(network_code));
    return Result<HttpResponse>(std::move(*first));
  }
  // The pause runs on the pool's timer: no thread waits for it.
  Promise<HttpResponse> promise;
  Deferred<HttpResponse> later = promise.deferred();
  client.pool().spawn_after(static_cast<unsigned>(kRetryPause.count()),
                            [client, request = std::move(request), code = std::move(network_code), promise] {
                              try {
                                auto second = client.perform(request);
                                promise.complete(second ? std::move(second) : Result<HttpResponse>(fail(code)));
                              } catch (const std::exception&) {
                                promise.complete(fail(code));
                              }
                            });
  return later;
}

}  // namespace zuvo::service
