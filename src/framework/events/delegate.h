#pragma once
// A callable that remembers what it calls, so the same callback can be found again later
// (to remove a subscription or a scheduled method).
//
// Two delegates are equal when they call the same thing:
// - a plain function: the same function;
// - a member function: the same object and the same member;
// - any other callable (a lambda): only copies of that very delegate are equal to it, so
//   wrapping the same lambda twice makes two different delegates.
// Delegates are immutable and safe to copy between threads.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace quillmoor::framework {

// The readable name of a C++ type (demangled where the compiler allows it).
std::string DemangledTypeName(const std::type_info& type);

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  Delegate() = default;
  Delegate(std::nullptr_t) {}

  Delegate(R (*function)(Args...)) {
    if (function == nullptr) return;
    call_ = std::make_shared<const Function>(function);
    SetKey(nullptr, function);
    described_ = &typeid(function);
  }

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
           !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      Delegate(F&& callable) {
    if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>) {
      if (!static_cast<bool>(callable)) return;  // an empty std::function
    }
    call_ = std::make_shared<const Function>(std::forward<F>(callable));
    target_ = call_.get();
    described_ = &typeid(std::decay_t<F>);
  }

  // A member function called on an object the caller keeps alive.
  template <class C>
  Delegate(C* target, R (C::*method)(Args...)) {
    if (target == nullptr || method == nullptr) return;
    call_ = std::make_shared<const Function>(
        [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); });
    SetKey(target, method);
    described_ = &typeid(C);
    member_ = true;
  }
  template <class C>
  Delegate(const C* target, R (C::*method)(Args...) const) {
    if (target == nullptr || method == nullptr) return;
    call_ = std::make_shared<const Function>(
        [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); });
    SetKey(target, method);
    described_ = &typeid(C);
    member_ = true;
  }
  // A member function of a shared object; the delegate keeps the object alive.
  template <class C>
  Delegate(const std::shared_ptr<C>& target, R (C::*method)(Args...)) {
    if (target == nullptr || method == nullptr) return;
    call_ = std::make_shared<const Function>(
        [target, method](Args... args) -> R { return ((*target).*method)(std::forward<Args>(args)...); });
    SetKey(target.get(), method);
    described_ = &typeid(C);
    member_ = true;
  }

  explicit operator bool() const noexcept { return call_ != nullptr; }

  R operator()(Args... args) const { return (*call_)(std::forward<Args>(args)...); }

  // The object whose member is called; for other callables their own storage.
  const void* Target() const noexcept { return target_; }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    if (a.call_ == nullptr || b.call_ == nullptr) return a.call_ == b.call_;
    if (a.kind_ == nullptr || b.kind_ == nullptr) return a.call_ == b.call_;
    return a.target_ == b.target_ && *a.kind_ == *b.kind_ && a.bytes_ == b.bytes_;
  }

  std::size_t Hash() const noexcept {
    std::size_t hash = std::hash<const void*>()(target_);
    if (kind_ != nullptr) {
      std::size_t word = 0;
      for (std::size_t i = 0; i < bytes_.size(); i += sizeof(word)) {
        std::memcpy(&word, bytes_.data() + i, sizeof(word));
        hash = hash * 31 + word;
      }
    }
    return hash;
  }

  // Free text naming what is called, for log lines.
  std::string Description() const {
    if (call_ == nullptr) return "null";
    if (member_) return DemangledTypeName(*described_) + " member";
    return DemangledTypeName(*described_);
  }

 private:
  template <class P>
  void SetKey(const void* target, P pointer) {
    static_assert(sizeof(P) <= sizeof(bytes_), "pointer too large for a delegate key");
    target_ = target;
    kind_ = &typeid(P);
    std::memcpy(bytes_.data(), &pointer, sizeof(P));
  }

  std::shared_ptr<const Function> call_;
  const void* target_ = nullptr;
  const std::type_info* kind_ = nullptr;  // null for callables compared by identity
  std::array<unsigned char, 16> bytes_{};
  const std::type_info* described_ = nullptr;
  bool member_ = false;
};

}  // namespace quillmoor::framework

template <class R, class... Args>
struct std::hash<quillmoor::framework::Delegate<R(Args...)>> {
  std::size_t operator()(const quillmoor::framework::Delegate<R(Args...)>& delegate) const noexcept {
    return delegate.Hash();
  }
};
