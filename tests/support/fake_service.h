// A real HTTP(S) server on 127.0.0.1 (cpp-httplib) standing in for the
// remote API in tests and benchmarks: replies are scripted per method and
// path, and every request is recorded.
//
//   zuvo::test::FakeService fake;                       // or FakeService(FakeService::Tls)
//   fake.on("GET", "/v1/things", FakeReply::json(200, R"({"error":0,"data":[]})"));
//   app.api_origin = fake.origin();                     // app.ca_file = fake.ca_file() for TLS
//   ... run the command ...
//   auto seen = fake.requests("GET", "/v1/things");     // method, path, query, headers, body
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zuvo::test {

// One scripted answer.
struct FakeReply {
  enum class Body {
    Whole,         // the body with its Content-Length
    Chunked,       // the body in chunks, no length announced
    Truncated,     // Content-Length of the body plus 100, then the body and a closed connection
    Endless,       // chunks of the body, repeated until the client goes away
    EndlessSized,  // the same behind an announced length of 1 TiB
    Trickle,       // headers at once, then one byte of the body every `trickle_interval`
  };

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // before the status line is sent
  Body mode = Body::Whole;
  std::chrono::milliseconds trickle_interval{100};
  bool drop_connection = false;  // close the connection without any answer

  static FakeReply json(int status, std::string body);
  static FakeReply text(int status, std::string body, std::string content_type = "text/plain");
  static FakeReply redirect(std::string location, int status = 302);
  static FakeReply dropped();
  static FakeReply truncated(std::string body);
  static FakeReply endless(bool announce_length);
  static FakeReply trickle(std::string body, std::chrono::milliseconds interval);
  FakeReply&& after(std::chrono::milliseconds wait) &&;
  FakeReply&& chunked() &&;
};

// One part of a multipart/form-data request as it arrived.
struct RecordedFormPart {
  std::string name;
  std::string file_name;
  std::string content_type;
  std::string content;
};

struct RecordedRequest {
  std::string method;
  std::string path;                                          // decoded path, no query
  std::string target;                                        // path and query as sent
  std::vector<std::pair<std::string, std::string>> query;    // decoded parameters
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;                                          // empty for a multipart form
  std::vector<RecordedFormPart> form;                        // a multipart form's parts in the order sent
  std::chrono::steady_clock::time_point received;

  std::optional<std::string> header(std::string_view lower_name) const;
};

class FakeService {
 public:
  enum Mode { Plain, Tls };

  explicit FakeService(Mode mode = Plain);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
  std::string origin() const;
  int port() const { return port_; }
  // PEM file of the CA that signed the TLS server's certificate (TLS mode only).
  std::string ca_file() const { return ca_file_.string(); }

  // Every request to method and path gets `reply`.
  void on(std::string method, std::string path, FakeReply reply);
  // Requests get the replies in order; the last one repeats.
  void on_sequence(std::string method, std::string path, std::vector<FakeReply> replies);
  // Unscripted requests get 404 with an empty body.

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(std::string_view method, std::string_view path) const;
  // Waits until at least `count` requests have arrived; false on time-out.
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Script {
    std::vector<FakeReply> replies;
    std::size_t next = 0;
  };

  void handle(const httplib::Request& req, httplib::Response& res, std::vector<RecordedFormPart> form = {});
  bool pause(std::chrono::milliseconds wait) const;  // false when the server is stopping
  bool stopping() const;
  void drop(const httplib::Request& req) const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  Mode mode_;
  std::filesystem::path temp_dir_;
  std::filesystem::path ca_file_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Script> scripts_;
  std::vector<RecordedRequest> recorded_;
};

// A one-connection raw listener on 127.0.0.1 that records the request head
// byte for byte (header order included) and answers 200 with an empty JSON
// object. For checks that the parsed view of a real server cannot give.
class RawHeadCapture {
 public:
  RawHeadCapture();
  ~RawHeadCapture();
  RawHeadCapture(const RawHeadCapture&) = delete;
  RawHeadCapture& operator=(const RawHeadCapture&) = delete;

  std::string origin() const;
  // The request line and headers of the first request, as sent; waits for it.
  std::string head(std::chrono::milliseconds timeout) const;
  // Header names of the first request in the order sent, lower case.
  std::vector<std::string> header_names(std::chrono::milliseconds timeout) const;

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  std::optional<std::string> head_;
};

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// PEM files of a freshly made CA and of a server certificate it signed for
// 127.0.0.1, localhost, the documentation host and the maker's asset host.
struct TestCertificates {
  std::string ca_pem;
  std::string server_cert_pem;
  std::string server_key_pem;
};
TestCertificates make_test_certificates();

}  // namespace zuvo::test
