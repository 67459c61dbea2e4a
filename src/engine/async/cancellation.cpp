#include "engine/async/cancellation.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quillmoor::engine {
namespace detail {

struct CancellationState {
  std::mutex mutex;
  std::condition_variable callback_done;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> disposed{false};
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  std::uint64_t next_id = 1;
  // The callback that Cancel is running right now, and on which thread.
  std::uint64_t running_id = 0;
  std::thread::id running_thread;
};

}  // namespace detail

namespace {

constexpr const char* kSourceName = "CancellationTokenSource";

}  // namespace

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool CancellationRegistration::Dispose() noexcept {
  auto state = std::move(state_);
  const auto id = std::exchange(id_, 0);
  if (!state || id == 0) return false;
  std::unique_lock lock(state->mutex);
  auto& callbacks = state->callbacks;
  for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
    if (it->first == id) {
      callbacks.erase(it);
      return true;
    }
  }
  // Not listed any more: it ran, is running, or was dropped. Wait for a running callback so
  // that whatever it touches may be freed after we return, unless it is our own caller.
  if (state->running_id == id && state->running_thread != std::this_thread::get_id()) {
    state->callback_done.wait(lock, [&] { return state->running_id != id; });
  }
  return false;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
  return state_ && state_->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->cancelled.load(std::memory_order_acquire)) {
      if (state_->disposed.load(std::memory_order_acquire)) return {};
      const auto id = state_->next_id++;
      state_->callbacks.emplace_back(id, std::move(callback));
      return CancellationRegistration(state_, id);
    }
  }
  callback();
  return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

void CancellationTokenSource::ThrowIfDisposed() const {
  if (state_->disposed.load(std::memory_order_acquire)) throw ObjectDisposedError(kSourceName);
}

void CancellationTokenSource::Cancel() {
  ThrowIfDisposed();
  auto& state = *state_;
  std::exception_ptr first_error;
  {
    std::lock_guard lock(state.mutex);
    if (state.cancelled.exchange(true, std::memory_order_acq_rel)) return;
  }
  // One callback at a time, taken out under the lock, so a registration disposed meanwhile
  // never runs and one disposed while running is waited for.
  for (;;) {
    std::function<void()> callback;
    {
      std::lock_guard lock(state.mutex);
      if (state.callbacks.empty()) break;
      state.running_id = state.callbacks.front().first;
      state.running_thread = std::this_thread::get_id();
      callback = std::move(state.callbacks.front().second);
      state.callbacks.erase(state.callbacks.begin());
    }
    try {
      callback();
    } catch (...) {
      if (!first_error) first_error = std::current_exception();
    }
    {
      std::lock_guard lock(state.mutex);
      state.running_id = 0;
    }
    state.callback_done.notify_all();
  }
  if (first_error) std::rethrow_exception(first_error);
}

bool CancellationTokenSource::IsCancellationRequested() const {
  ThrowIfDisposed();
  return state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationTokenSource::GetToken() const {
  ThrowIfDisposed();
  return CancellationToken(state_);
}

void CancellationTokenSource::Dispose() noexcept {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->disposed.exchange(true, std::memory_order_acq_rel)) return;
    dropped.swap(state_->callbacks);
  }
  // `dropped` is destroyed outside the lock: captured objects may unregister elsewhere.
}

bool CancellationTokenSource::IsDisposed() const noexcept { return state_->disposed.load(std::memory_order_acquire); }

namespace {

class LinkedTokenSource final : public CancellationTokenSource {
 public:
  void Link(const CancellationToken& token) {
    links_.push_back(token.Register([this] {
      try {
        Cancel();
      } catch (const ObjectDisposedError&) {
        // Disposed while the linked token fired: nothing left to cancel.
      }
    }));
  }
  ~LinkedTokenSource() override {
    // Unregister first: a callback must not run into a half-destroyed source.
    links_.clear();
  }

 private:
  std::vector<CancellationRegistration> links_;
};

}  // namespace

std::shared_ptr<CancellationTokenSource> CreateLinkedTokenSource(const CancellationToken& first,
                                                                 const CancellationToken& second) {
  auto source = std::make_shared<LinkedTokenSource>();
  source->Link(first);
  source->Link(second);
  return source;
}

}  // namespace quillmoor::engine
