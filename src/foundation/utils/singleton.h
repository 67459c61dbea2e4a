#pragma once
// A plain singleton created with T's default constructor on first use and never replaced.
// A T with a non-public constructor declares `friend class foundation::Singleton<T>;`.

namespace quillmoor::foundation {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace quillmoor::foundation
