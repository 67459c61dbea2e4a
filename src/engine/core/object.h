#pragma once
// The root of every object the engine and the game hand around by shared pointer.
//
// An object can be destroyed while references to it still exist; the engine null test
// (IsAlive, Handle's bool test) then reads it as gone, the way a destroyed scene object
// must count as null for the game code.

#include <atomic>
#include <memory>
#include <string>

namespace quillmoor::engine {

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
// many times a frame, and a lock costs two atomic read-modify-writes. Like the objects they
// point to, handles are read on the main thread only; Lock is the way to keep an object.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& object) : object_(object), raw_(object.get()) {}

  // The object, or null when it is gone or destroyed.
  std::shared_ptr<T> Lock() const {
    auto object = object_.lock();
    if (object && static_cast<const Object*>(object.get())->IsDestroyed()) return nullptr;
    return object;
  }
  T* Get() const {
    if (raw_ == nullptr || object_.expired() || static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
    return raw_;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  void Reset() {
    object_.reset();
    raw_ = nullptr;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

 private:
  std::weak_ptr<T> object_;
  T* raw_ = nullptr;  // what object_ points to while it lives
};

}  // namespace quillmoor::engine
