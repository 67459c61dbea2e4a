#pragma once
// A stack that forgets its oldest item once it holds `capacity` items.

#include <deque>
#include <stdexcept>
#include <utility>

namespace quillmoor::foundation {

template <class T>
class StackWithCapacity {
 public:
  StackWithCapacity() : StackWithCapacity(50) {}
  explicit StackWithCapacity(int capacity) : capacity_(capacity) {}

  void Push(T item) {
    if (static_cast<int>(items_.size()) >= capacity_) Drop();
    items_.push_back(std::move(item));
  }

  // Removes and returns the top item; throws std::out_of_range when empty.
  T Pop() {
    if (items_.empty()) throw std::out_of_range("StackWithCapacity is empty");
    T item = std::move(items_.back());
    items_.pop_back();
    return item;
  }

  // Removes the bottom (oldest) item, when there is one.
  void Drop() {
    if (!items_.empty()) items_.pop_front();
  }

  int Count() const { return static_cast<int>(items_.size()); }

 private:
  int capacity_;
  std::deque<T> items_;
};

}  // namespace quillmoor::foundation
