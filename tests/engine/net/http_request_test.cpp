/*
 * Runs HttpRequest against a loopback server and checks how each outcome is classified: success,
 * HTTP error or network error. Each test starts a request, polls it with WaitDone until it is
 * done, and only then reads the result.
 */
#include "engine/net/http_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/loopback_http_server.h"

namespace quillmoor::engine {
namespace {

// Polls as a frame loop would; bounded so a broken request cannot hang the test.
void WaitDone(HttpRequest& request) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A fatal assertion leaves only this helper, so after a failed wait the calling test still runs
  // its remaining checks.
  ASSERT_TRUE(request.IsDone());
}

TEST(HttpRequestTest, GetReadsBodyAndStatus) {
  testing::LoopbackHttpServer server;
  server.Serve("/ok", "hello body");
  server.Serve("/missing", "gone", 404);
  auto ok = HttpRequest::Get(server.BaseUrl() + "/ok");
  WaitDone(*ok);
  EXPECT_TRUE(ok->IsSuccess());
  EXPECT_EQ(ok->GetResponseCode(), 200);
  EXPECT_EQ(ok->GetBodyText(), "hello body");
  EXPECT_EQ(ok->GetError(), "");

  auto missing = HttpRequest::Get(server.BaseUrl() + "/missing");
  WaitDone(*missing);
  EXPECT_FALSE(missing->IsSuccess());
  // A 404 is a completed exchange, so it counts as an HTTP error and not as a network error.
  EXPECT_FALSE(missing->IsNetworkError());
  EXPECT_TRUE(missing->IsHttpError());
  EXPECT_EQ(missing->GetError(), "HTTP/1.1 404");
}

TEST(HttpRequestTest, StalledEndpointTimesOutAsNetworkError) {
  testing::LoopbackHttpServer server;
  server.Stall("/stall");
  auto request = HttpRequest::Get(server.BaseUrl() + "/stall", {.timeoutSeconds = 0.3});
  WaitDone(*request);
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_NE(request->GetError().find("timed out"), std::string::npos) << request->GetError();
}

TEST(HttpRequestTest, RefusesOtherSchemesAndTooLargeBodies) {
  auto file = HttpRequest::Get("file:///etc/hostname");
  WaitDone(*file);
  EXPECT_TRUE(file->IsNetworkError());

  testing::LoopbackHttpServer server;
  server.Serve("/big", std::string(1000, 'x'));
  // The body of 1000 bytes exceeds the limit of 100, and that is reported as a network error
  // although the server answered.
  auto big = HttpRequest::Get(server.BaseUrl() + "/big", {.timeoutSeconds = 5, .maxBodyBytes = 100});
  WaitDone(*big);
  EXPECT_TRUE(big->IsNetworkError());
}

TEST(HttpRequestTest, DisposeAbortsAStalledRequest) {
  testing::LoopbackHttpServer server;
  server.Stall("/stall");
  auto request = HttpRequest::Get(server.BaseUrl() + "/stall", {.timeoutSeconds = 60});
  // The request's own timeout of 60 seconds is longer than the 20 seconds WaitDone allows, so the
  // abort has to be what finishes it in time.
  request->Dispose();
  WaitDone(*request);
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_EQ(request->GetError(), "Request aborted");
}

}  // namespace
}  // namespace quillmoor::engine
