#pragma once
// A list of callbacks raised in subscription order. Raising works on the list as it was when the
// raise began, so handlers may subscribe or unsubscribe while being called; raising never allocates.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillmoor::foundation {

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns a token for Unsubscribe. An empty callback is not added and gets token 0.
  int Subscribe(Callback callback) {
    if (!callback) return 0;
    auto next = handlers_ ? std::make_shared<std::vector<Entry>>(*handlers_) : std::make_shared<std::vector<Entry>>();
    int token = ++last_token_;
    next->push_back(Entry{token, std::move(callback)});
    handlers_ = std::move(next);
    return token;
  }

  // Removes the callback of the token; unknown tokens are ignored.
  void Unsubscribe(int token) {
    if (!handlers_ || token == 0) return;
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(handlers_->size());
    for (const auto& entry : *handlers_) {
      if (entry.token != token) next->push_back(entry);
    }
    handlers_ = next->empty() ? nullptr : std::move(next);
  }

  void Raise(Args... args) const {
    // An empty list raises nothing: tested before the copy, which costs two atomic counts.
    if (!handlers_) return;
    auto snapshot = handlers_;  // keeps the list alive while handlers change it
    for (const auto& entry : *snapshot) entry.callback(args...);
  }

  std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }

 private:
  struct Entry {
    int token;
    Callback callback;
  };
  std::shared_ptr<const std::vector<Entry>> handlers_;
  int last_token_ = 0;
};

}  // namespace quillmoor::foundation
