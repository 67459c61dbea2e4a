#pragma once
// Cooperative cancellation: a source hands out tokens; cancelling the source flags every
// token and runs the callbacks registered on them.
//
// Thread safety: every operation may be called from any thread. Callbacks run on the
// thread that calls Cancel, in registration order; one that is registered on a token
// already cancelled runs at once on the registering thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include <string>
#include "engine/core/errors.h"

namespace quillmoor::engine {

// The failure that ends a cancelled operation (awaiting a cancelled task rethrows it).
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
  explicit OperationCanceledError(const std::string& message) : std::runtime_error(message) {}
};

namespace detail {
struct CancellationState;
}

// Unregisters its callback when disposed or destroyed. After Dispose returns, the callback
// is not running and never runs, except when Dispose is called by the callback itself.
class [[nodiscard]] CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  // True when the callback was removed before it ran.
  bool Dispose() noexcept;

 private:
  std::shared_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const noexcept;
  // False for None: such a token never fires.
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  // Throws OperationCanceledError when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` when the token is cancelled (at once when it already is). Keep the
  // registration for as long as the callback may run.
  CancellationRegistration Register(std::function<void()> callback) const;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  virtual ~CancellationTokenSource();
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  // Requests cancellation once; later calls do nothing. Every callback runs even when one
  // throws; the first failure is then rethrown. Throws ObjectDisposedError once disposed.
  void Cancel();
  // Throws ObjectDisposedError once disposed.
  bool IsCancellationRequested() const;
  CancellationToken GetToken() const;

  // Drops the registered callbacks; tokens handed out keep their state but never fire
  // afterwards. Safe to call more than once.
  void Dispose() noexcept;
  bool IsDisposed() const noexcept;

 private:
  void ThrowIfDisposed() const;
  std::shared_ptr<detail::CancellationState> state_;
};

// A source that is cancelled when any of `tokens` is (or already was).
std::shared_ptr<CancellationTokenSource> CreateLinkedTokenSource(const CancellationToken& first,
                                                                 const CancellationToken& second);

}  // namespace quillmoor::engine
