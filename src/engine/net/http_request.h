#pragma once
// Plain HTTP GET requests run by libcurl on a worker thread; the main thread polls IsDone()
// once per frame and then reads the result.
//
// TLS peer and host verification stay on; only http and https are allowed (also for
// redirects); every request has a time-out (whole transfer), so a stalled endpoint ends as a
// network error. Dispose() (or destruction) aborts a running transfer without waiting for it.
// The result accessors are valid once IsDone() is true. Any thread may poll; one owner.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::engine {

struct HttpRequestOptions {
  // Whole-transfer limit; <= 0 uses kDefaultTimeoutSeconds.
  double timeoutSeconds = 30.0;
  // Larger bodies fail the request.
  std::size_t maxBodyBytes = 64u * 1024u * 1024u;
  static constexpr double kDefaultTimeoutSeconds = 30.0;
};

class HttpRequest {
 public:
  // Starts the transfer at once.
  static std::unique_ptr<HttpRequest> Get(std::string url, HttpRequestOptions options = {});

  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& GetUrl() const noexcept { return url_; }
  bool IsDone() const noexcept;
  // Aborts a running transfer; the request then reads as done with a network error.
  void Dispose() noexcept;
  bool IsDisposed() const noexcept;

  // 0 when no answer arrived.
  long GetResponseCode() const;
  // The transfer failed (no connection, time-out, TLS, abort, too large).
  bool IsNetworkError() const;
  // An answer arrived with a status outside 200-299.
  bool IsHttpError() const;
  // Done, no network error and a 2xx status.
  bool IsSuccess() const;
  // Empty on success; the transfer's error, or "HTTP/1.1 <code>" for an error status.
  std::string GetError() const;
  const std::vector<std::uint8_t>& GetBodyBytes() const;
  std::string GetBodyText() const;

  // The transfer's shared state (worker and owner); opaque outside the module.
  struct State;

 private:
  HttpRequest(std::string url, std::shared_ptr<State> state);
  std::string url_;
  std::shared_ptr<State> state_;
};

}  // namespace quillmoor::engine
