#include "engine/net/http_request.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace quillmoor::engine {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpRequest::State {
  std::atomic<bool> done{false};
  std::atomic<bool> abort{false};
  HttpRequestOptions options;
  // Written by the worker before `done` is released; read by the owner after.
  long responseCode = 0;
  bool networkError = false;
  std::string error;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  std::thread worker;
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HttpRequest::State*>(user);
  const size_t bytes = size * count;
  if (state->body.size() + bytes > state->options.maxBodyBytes) {
    state->tooLarge = true;
    return 0;  // makes curl fail the transfer
  }
  state->body.insert(state->body.end(), data, data + bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* state = static_cast<HttpRequest::State*>(user);
  return state->abort.load(std::memory_order_acquire) ? 1 : 0;
}

void RunTransfer(HttpRequest::State& state, const std::string& url) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    state.networkError = true;
    state.error = "Cannot create the HTTP client";
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const double timeout =
      state.options.timeoutSeconds > 0 ? state.options.timeoutSeconds : HttpRequestOptions::kDefaultTimeoutSeconds;
  const long timeoutMs = static_cast<long>(timeout * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state.options.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &state.responseCode);
  if (code != CURLE_OK) {
    state.networkError = true;
    if (state.abort.load(std::memory_order_acquire)) {
      state.error = "Request aborted";
    } else if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      state.error = "Response body is too large";
    } else {
      state.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    }
  } else if (state.responseCode < 200 || state.responseCode > 299) {
    state.error = "HTTP/1.1 " + std::to_string(state.responseCode);
  }
  curl_easy_cleanup(curl);
}

}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpRequestOptions options) {
  GlobalInit();
  auto state = std::make_shared<State>();
  state->options = options;
  std::unique_ptr<HttpRequest> request(new HttpRequest(url, state));
  state->worker = std::thread([state, url] {
    try {
      RunTransfer(*state, url);
    } catch (...) {
      state->networkError = true;
      state->error = "Request failed";
    }
    state->done.store(true, std::memory_order_release);
  });
  return request;
}

HttpRequest::HttpRequest(std::string url, std::shared_ptr<State> state)
    : url_(std::move(url)), state_(std::move(state)) {}

HttpRequest::~HttpRequest() {
  Dispose();
  // A finished worker is joined; a running one finishes on its own (it keeps the state).
  if (state_->worker.joinable()) {
    if (state_->done.load(std::memory_order_acquire)) {
      state_->worker.join();
    } else {
      state_->worker.detach();
    }
  }
}

bool HttpRequest::IsDone() const noexcept { return state_->done.load(std::memory_order_acquire); }

void HttpRequest::Dispose() noexcept { state_->abort.store(true, std::memory_order_release); }

bool HttpRequest::IsDisposed() const noexcept { return state_->abort.load(std::memory_order_acquire); }

namespace {
void RequireDone(bool done) {
  if (!done) throw std::logic_error("The HTTP request is not done yet.");
}
}  // namespace

long HttpRequest::GetResponseCode() const {
  RequireDone(IsDone());
  return state_->responseCode;
}

bool HttpRequest::IsNetworkError() const {
  RequireDone(IsDone());
  return state_->networkError;
}

bool HttpRequest::IsHttpError() const {
  RequireDone(IsDone());
  return !state_->networkError && (state_->responseCode < 200 || state_->responseCode > 299);
}

bool HttpRequest::IsSuccess() const { return IsDone() && !IsNetworkError() && !IsHttpError(); }

std::string HttpRequest::GetError() const {
  RequireDone(IsDone());
  return state_->error;
}

const std::vector<std::uint8_t>& HttpRequest::GetBodyBytes() const {
  RequireDone(IsDone());
  return state_->body;
}

std::string HttpRequest::GetBodyText() const {
  const auto& body = GetBodyBytes();
  return std::string(body.begin(), body.end());
}

}  // namespace quillmoor::engine
