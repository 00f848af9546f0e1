#include "support/fake_service.h"

#include <httplib.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zuvo::test {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStreamChunk = 64 * 1024;

fs::path make_temp_dir() {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("zuvo-test-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// ---- certificates (OpenSSL 3) ----

struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  check(X509_add_ext(cert, ext, -1) == 1, "add extension");
  X509_EXTENSION_free(ext);
}

Cert new_cert(EVP_PKEY* subject_key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, long serial) {
  Cert cert(X509_new());
  check(cert != nullptr, "certificate");
  check(X509_set_version(cert.get(), 2) == 1, "version");
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zuvo tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "issuer");
  check(X509_set_pubkey(cert.get(), subject_key) == 1, "public key");
  if (issuer == nullptr) {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // The documentation host too, for tests that map it onto the loopback.
    add_extension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,DNS:docs.tevrando.com,DNS:assets.ferulcade.org");
    add_extension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  }
  check(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "signature");
  return cert;
}

std::string pem_of(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return out;
}

std::string pem_of(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return out;
}

// httplib adds these pseudo-headers itself; they were not sent.
bool is_pseudo_header(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

TestCertificates make_test_certificates() {
  Key ca_key = new_key();
  Cert ca = new_cert(ca_key.get(), "Zuvo test CA", nullptr, ca_key.get(), 1);
  Key server_key = new_key();
  Cert server = new_cert(server_key.get(), "localhost", ca.get(), ca_key.get(), 2);
  return TestCertificates{pem_of(ca.get()), pem_of(server.get()), pem_of(server_key.get())};
}

// ---- FakeReply ----

FakeReply FakeReply::json(int status, std::string body) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

FakeReply FakeReply::text(int status, std::string body, std::string content_type) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

FakeReply FakeReply::redirect(std::string location, int status) {
  FakeReply r;
  r.status = status;
  r.content_type = "text/plain";
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

FakeReply FakeReply::dropped() {
  FakeReply r;
  r.drop_connection = true;
  return r;
}

FakeReply FakeReply::truncated(std::string body) {
  FakeReply r;
  r.mode = Body::Truncated;
  r.body = std::move(body);
  return r;
}

FakeReply FakeReply::endless(bool announce_length) {
  FakeReply r;
  r.mode = announce_length ? Body::EndlessSized : Body::Endless;
  r.body = "[" + std::string(kStreamChunk - 1, ' ');
  return r;
}

FakeReply FakeReply::trickle(std::string body, std::chrono::milliseconds interval) {
  FakeReply r;
  r.mode = Body::Trickle;
  r.body = std::move(body);
  r.trickle_interval = interval;
  return r;
}

FakeReply&& FakeReply::after(std::chrono::milliseconds wait) && {
  delay = wait;
  return std::move(*this);
}

FakeReply&& FakeReply::chunked() && {
  mode = Body::Chunked;
  return std::move(*this);
}

std::optional<std::string> RecordedRequest::header(std::string_view lower_name) const {
  for (const auto& [name, value] : headers) {
    if (name == lower_name) return value;
  }
  return std::nullopt;
}

// ---- FakeService ----

FakeService::FakeService(Mode mode) : mode_(mode) {
  // A client that hangs up must not kill the test process through a write.
  std::signal(SIGPIPE, SIG_IGN);
  temp_dir_ = make_temp_dir();
  if (mode == Tls) {
    const TestCertificates certs = make_test_certificates();
    ca_file_ = temp_dir_ / "ca.pem";
    write_file(ca_file_, certs.ca_pem);
    write_file(temp_dir_ / "server.pem", certs.server_cert_pem);
    write_file(temp_dir_ / "server.key", certs.server_key_pem);
    server_ =
        std::make_unique<httplib::SSLServer>((temp_dir_ / "server.pem").c_str(), (temp_dir_ / "server.key").c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("the fake service could not be set up");
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  server_->set_keep_alive_timeout(1);
  server_->set_read_timeout(2, 0);
  server_->set_write_timeout(2, 0);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  server_->Get(".*", handler);
  // POST bodies are read here, so a multipart form keeps its parts' order.
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    httplib::Request whole = req;
    std::vector<RecordedFormPart> form;
    if (req.is_multipart_form_data()) {
      read(
          [&](const httplib::MultipartFormData& part) {
            form.push_back({part.name, part.filename, part.content_type, {}});
            return true;
          },
          [&](const char* data, std::size_t size) {
            form.back().content.append(data, size);
            return true;
          });
    } else {
      read([&](const char* data, std::size_t size) {
        whole.body.append(data, size);
        return true;
      });
    }
    handle(whole, res, std::move(form));
  });
  server_->Put(".*", handler);
  server_->Patch(".*", handler);
  server_->Delete(".*", handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the fake service could not listen");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only ends a server that is already running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  fs::remove_all(temp_dir_, ec);
}

std::string FakeService::origin() const {
  return std::string(mode_ == Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void FakeService::on(std::string method, std::string path, FakeReply reply) {
  on_sequence(std::move(method), std::move(path), {std::move(reply)});
}

void FakeService::on_sequence(std::string method, std::string path, std::vector<FakeReply> replies) {
  std::lock_guard lock(mutex_);
  scripts_[{std::move(method), std::move(path)}] = Script{std::move(replies), 0};
}

std::vector<RecordedRequest> FakeService::requests() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

std::vector<RecordedRequest> FakeService::requests(std::string_view method, std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : recorded_) {
    if (r.method == method && r.path == path) out.push_back(r);
  }
  return out;
}

bool FakeService::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return recorded_.size() >= count; });
}

bool FakeService::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool FakeService::pause(std::chrono::milliseconds wait) const {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, wait, [&] { return stopping_; });
}

void FakeService::drop(const httplib::Request& req) const {
  // httplib gives a handler no way to hang up, so find the accepted socket of
  // this request among the process's descriptors and shut it down.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 || local.sin_family != AF_INET) {
      continue;
    }
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) continue;
    if (ntohs(local.sin_port) == port_ && ntohs(peer.sin_port) == req.remote_port) ::shutdown(fd, SHUT_RDWR);
  }
}

void FakeService::handle(const httplib::Request& req, httplib::Response& res, std::vector<RecordedFormPart> form) {
  RecordedRequest record;
  record.method = req.method;
  record.path = req.path;
  record.target = req.target;
  for (const auto& [k, v] : req.params) record.query.emplace_back(k, v);
  for (const auto& [k, v] : req.headers) {
    if (!is_pseudo_header(k)) record.headers.emplace_back(lowered(k), v);
  }
  record.body = req.body;
  record.form = std::move(form);
  record.received = std::chrono::steady_clock::now();

  std::optional<FakeReply> scripted;
  {
    std::lock_guard lock(mutex_);
    recorded_.push_back(std::move(record));
    auto it = scripts_.find({req.method, req.path});
    if (it != scripts_.end() && !it->second.replies.empty()) {
      Script& s = it->second;
      scripted = s.replies[std::min(s.next, s.replies.size() - 1)];
      ++s.next;
    }
  }
  changed_.notify_all();

  if (!scripted) {
    res.status = 404;
    return;
  }
  const FakeReply reply = std::move(*scripted);
  // A scripted reply goes out as written: httplib would otherwise cut it to
  // the request's Range itself. The request object is httplib's own, not const.
  const_cast<httplib::Request&>(req).ranges.clear();
  if (reply.delay.count() > 0 && !pause(reply.delay)) return;
  if (reply.drop_connection) {
    drop(req);
    return;
  }
  res.status = reply.status;
  for (const auto& [k, v] : reply.headers) res.set_header(k, v);

  auto body = std::make_shared<std::string>(reply.body);
  switch (reply.mode) {
    case FakeReply::Body::Whole:
      res.set_content(*body, reply.content_type);
      break;
    case FakeReply::Body::Chunked:
      res.set_chunked_content_provider(reply.content_type,
                                       [body, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                         if (sent >= body->size()) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::size_t n = std::min(kStreamChunk / 4, body->size() - sent);
                                         const bool ok = sink.write(body->data() + sent, n);
                                         sent += n;
                                         return ok;
                                       });
      break;
    case FakeReply::Body::Truncated:
      res.set_content_provider(body->size() + 100, reply.content_type,
                               [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= body->size()) return false;  // hang up mid-body
                                 return sink.write(body->data() + offset, body->size() - offset);
                               });
      break;
    case FakeReply::Body::Endless:
      res.set_chunked_content_provider(reply.content_type, [this, body](std::size_t, httplib::DataSink& sink) {
        return !stopping() && sink.write(body->data(), body->size());
      });
      break;
    case FakeReply::Body::EndlessSized:
      res.set_content_provider(std::size_t{1} << 40, reply.content_type,
                               [this, body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 return !stopping() && sink.write(body->data(), body->size());
                               });
      break;
    case FakeReply::Body::Trickle:
      res.set_content_provider(
          body->size(), reply.content_type,
          [this, body, interval = reply.trickle_interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (!pause(interval)) return false;
            return sink.write(body->data() + offset, 1);
          });
      break;
  }
}

// ---- RawHeadCapture ----

RawHeadCapture::RawHeadCapture() {
  std::signal(SIGPIPE, SIG_IGN);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
      ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    throw std::runtime_error("the raw capture could not listen");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] {
    const int conn = ::accept(listener_, nullptr, nullptr);
    if (conn < 0) return;
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    head = head.substr(0, head.find("\r\n\r\n"));
    constexpr std::string_view kAnswer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    ::send(conn, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
    ::close(conn);
    {
      std::lock_guard lock(mutex_);
      head_ = std::move(head);
    }
    done_.notify_all();
  });
}

RawHeadCapture::~RawHeadCapture() {
  ::shutdown(listener_, SHUT_RDWR);  // wakes accept() if nothing came
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string RawHeadCapture::origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string RawHeadCapture::head(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  done_.wait_for(lock, timeout, [&] { return head_.has_value(); });
  return head_.value_or("");
}

std::vector<std::string> RawHeadCapture::header_names(std::chrono::milliseconds timeout) const {
  const std::string text = head(timeout);
  std::vector<std::string> names;
  std::size_t at = text.find("\r\n");
  while (at != std::string::npos) {
    at += 2;
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) names.push_back(lowered(line.substr(0, colon)));
    at = end;
  }
  return names;
}

// ---- TempDir ----

TempDir::TempDir() : path_(make_temp_dir()) {}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore permissions that a test took away so the folder can be removed.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace zuvo::test
