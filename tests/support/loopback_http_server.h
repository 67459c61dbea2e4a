/*
 * Runs one background thread that accepts a connection, reads the request head, answers it and
 * closes the socket before taking the next one. Tests change routes and read hit counts from their
 * own thread, with a mutex guarding the shared maps. Destruction raises a flag, joins the thread
 * and then closes the sockets that were left open.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests: serves fixed bodies by path, 404 otherwise,
// and never answers paths marked as stalled (the connection stays open until Stop). It stops
// by itself when destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillmoor::testing {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers in parallel tests don't collide;
    // getsockname below reads back which one it chose.
    address.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listen_, 16);
    // Started last, once the socket listens and the port is known. Connections made before the
    // first accept wait in the backlog.
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    // Joined before the sockets are closed, because the thread polls `listen_` and appends to
    // `stalled_`.
    thread_.join();
    for (int client : stalled_) ::close(client);
    ::close(listen_);
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // A second call for the same path replaces its status and body.
  void Serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    routes_[path] = {status, std::move(body)};
  }
  void Stall(const std::string& path) {
    std::lock_guard lock(mutex_);
    stalledPaths_.insert(path);
  }
  // Requests received per path.
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd descriptor{listen_, POLLIN, 0};
      // Waits at most 20 ms at a time so that `stop_` is noticed even when nobody connects.
      if (::poll(&descriptor, 1, 20) <= 0) continue;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[2048];
    // Reads until the blank line that ends the headers, since one recv may bring only part of
    // them. A peer silent for 2 seconds, an error or about 64 KB of data also ends the loop, and
    // whatever arrived is parsed.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd descriptor{client, POLLIN, 0};
      if (::poll(&descriptor, 1, 2000) <= 0) break;
      const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    // The path lies between the first two spaces: "GET /a HTTP/1.1" has them at 3 and 6, giving
    // substr(4, 2) = "/a". A query string stays part of it, and a request without two spaces
    // counts as the empty path.
    const std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    std::lock_guard lock(mutex_);
    // Counted before any answer goes out, so a client that has its reply already finds the hit
    // recorded, stalled paths included.
    ++hits_[path];
    // Checked ahead of the routes, so a path both served and stalled stays unanswered.
    if (stalledPaths_.count(path)) {
      stalled_.push_back(client);  // never answered
      return;
    }
    const auto route = routes_.find(path);
    const int status = route == routes_.end() ? 404 : route->second.first;
    const std::string body = route == routes_.end() ? "not found" : route->second.second;
    const std::string response = "HTTP/1.0 " + std::to_string(status) +
                                 " X\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
    size_t sent = 0;
    while (sent < response.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has
      // hung up into an error return instead of a SIGPIPE that would end the test process.
      const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(client);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> routes_;
  std::set<std::string> stalledPaths_;
  std::map<std::string, int> hits_;
  // Sockets of stalled requests, held open until the destructor closes them.
  std::vector<int> stalled_;
};

}  // namespace quillmoor::testing
