#pragma once
// The root of every object the engine and the game hand around by shared pointer.
//
// An object can be destroyed while references to it still exist; the engine null test
// (IsAlive, Handle's bool test) then reads it as gone, the way a destroyed scene object
// must count as null for the game code.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace quillmoor::engine {

namespace object_detail {
// Raised whenever an object is marked destroyed or is deleted (from 1: a handle's 0 is "never checked").
extern std::atomic<std::uint64_t> g_endings;
inline std::uint64_t Endings() noexcept { return g_endings.load(std::memory_order_relaxed); }
// For an object whose own teardown reads handles to it before ~Object runs (a scene object's
// components, which go after it).
inline void NoteEnding() noexcept { g_endings.fetch_add(1, std::memory_order_relaxed); }
}  // namespace object_detail

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceId() const noexcept { return instance_id_; }
  const std::string& GetName() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool IsDestroyed() const noexcept { return destroyed_.load(std::memory_order_acquire); }

  // Marks the object destroyed at once. Scene objects go through the scene's deferred
  // destroy instead; this is the last step of it. Calls OnObjectDestroyed once.
  void MarkDestroyed() noexcept;

 protected:
  virtual void OnObjectDestroyed() noexcept {}

 private:
  int instance_id_;
  std::string name_;
  std::atomic<bool> destroyed_{false};
};

// The engine null test: false for no object and for a destroyed one.
inline bool IsAlive(const Object* object) noexcept { return object != nullptr && !object->IsDestroyed(); }
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) noexcept {
  return IsAlive(static_cast<const Object*>(object.get()));
}

// A weak reference that reads as null once the object is released or destroyed.
//
// Get and the bool test read the object's count without taking a reference: handles are read
// many times a frame, and a lock costs two atomic read-modify-writes. Nor do they read it again
// while no object anywhere has ended since their last look: an object gone stays gone, so the answer
// can change only when one ends, and the count and the flag lie on lines of their own, out of cache
// for most of the handles a frame reads. Like the objects they point to, handles are read on the main
// thread only; Lock is the way to keep an object.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& object) : object_(object), raw_(object.get()) {}
  Handle(const Handle& other) : object_(other.object_), raw_(other.Raw()), checked_at_(other.CheckedAt()) {}
  Handle& operator=(const Handle& other) {
    if (this != &other) {
      object_ = other.object_;
      raw_.store(other.Raw(), std::memory_order_relaxed);
      checked_at_.store(other.CheckedAt(), std::memory_order_relaxed);
    }
    return *this;
  }
  // A handle moved from reads as null, as its empty reference did before it kept its last look.
  Handle(Handle&& other) noexcept : object_(std::move(other.object_)), raw_(other.Raw()), checked_at_(other.CheckedAt()) {
    other.Forget();
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      object_ = std::move(other.object_);
      raw_.store(other.Raw(), std::memory_order_relaxed);
      checked_at_.store(other.CheckedAt(), std::memory_order_relaxed);
      other.Forget();
    }
    return *this;
  }

  // The object, or null when it is gone or destroyed.
  std::shared_ptr<T> Lock() const {
    auto object = object_.lock();
    if (object && static_cast<const Object*>(object.get())->IsDestroyed()) return nullptr;
    return object;
  }
  T* Get() const {
    const std::uint64_t endings = object_detail::Endings();
    // Atomics that are plain moves on x86: a read off the main thread stays free of data races.
    if (checked_at_.load(std::memory_order_acquire) == endings) return Raw();
    T* raw = Raw();
    if (raw != nullptr && (object_.expired() || static_cast<const Object*>(raw)->IsDestroyed())) {
      raw = nullptr;
      raw_.store(nullptr, std::memory_order_relaxed);
    }
    checked_at_.store(endings, std::memory_order_release);
    return raw;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  void Reset() {
    object_.reset();
    Forget();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

 private:
  T* Raw() const noexcept { return raw_.load(std::memory_order_relaxed); }
  std::uint64_t CheckedAt() const noexcept { return checked_at_.load(std::memory_order_relaxed); }
  void Forget() noexcept {
    raw_.store(nullptr, std::memory_order_relaxed);
    checked_at_.store(0, std::memory_order_relaxed);
  }

  std::weak_ptr<T> object_;
  mutable std::atomic<T*> raw_{nullptr};  // what object_ points to while it lives; null once found gone
  mutable std::atomic<std::uint64_t> checked_at_{0};  // Endings() at the last look
};

}  // namespace quillmoor::engine
