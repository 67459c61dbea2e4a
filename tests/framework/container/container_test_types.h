/*
 * Supplies abstractions, plain implementations and disposable ones for the container tests, and
 * registers their type names. The disposables write their names to a shared log, so a test can
 * check which objects were disposed and in what order.
 */
#pragma once
// Small services shared by the container tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_constructors.h"
#include "engine/core/type_id.h"
#include "framework/container/disposable.h"

namespace quillmoor::containertest {

class IA {
 public:
  virtual ~IA() = default;
};
class IB {
 public:
  virtual ~IB() = default;
};
class IC {
 public:
  virtual ~IC() = default;
};

// A1 and A2 both implement IA, so tests can bind two distinct types to one abstraction.
class A1 : public engine::Object, public IA {};
class A2 : public engine::Object, public IA {};
class B1 : public engine::Object, public IB {};
class C1 : public engine::Object, public IC {};

// Records the order in which disposables are disposed.
class DisposeLog {
 public:
  std::vector<std::string> entries;
};

// Counts its own disposals and also logs them. The counter tells whether this object was disposed;
// the log gives the order among several.
class Disposable : public engine::Object, public framework::IDisposable {
 public:
  explicit Disposable(std::string name, std::shared_ptr<DisposeLog> log)
      : Object(std::move(name)), log_(std::move(log)) {}
  // Has no guard against repeated calls, so disposing twice shows as a count of 2 and two log
  // entries. A null log is allowed and leaves just the counter.
  void Dispose() override {
    ++dispose_count;
    if (log_) log_->entries.push_back(GetName());
  }
  int dispose_count = 0;

 private:
  std::shared_ptr<DisposeLog> log_;
};
// Three separate types are needed because a container accepts an implementation type just once.
class DisposableA : public Disposable, public IA {
 public:
  using Disposable::Disposable;
};
class DisposableB : public Disposable, public IB {
 public:
  using Disposable::Disposable;
};
class DisposableC : public Disposable, public IC {
 public:
  using Disposable::Disposable;
};

}  // namespace quillmoor::containertest

// These lines stand outside the namespace, so the types are written with their full names.
QM_REGISTER_TYPE(quillmoor::containertest::IA, "Quillmoor.Tests", "IA");
QM_REGISTER_TYPE(quillmoor::containertest::IB, "Quillmoor.Tests", "IB");
QM_REGISTER_TYPE(quillmoor::containertest::IC, "Quillmoor.Tests", "IC");
QM_REGISTER_TYPE(quillmoor::containertest::A1, "Quillmoor.Tests", "A1");
QM_REGISTER_TYPE(quillmoor::containertest::A2, "Quillmoor.Tests", "A2");
QM_REGISTER_TYPE(quillmoor::containertest::B1, "Quillmoor.Tests", "B1");
QM_REGISTER_TYPE(quillmoor::containertest::C1, "Quillmoor.Tests", "C1");
QM_REGISTER_TYPE(quillmoor::containertest::DisposableA, "Quillmoor.Tests", "DisposableA");
QM_REGISTER_TYPE(quillmoor::containertest::DisposableB, "Quillmoor.Tests", "DisposableB");
QM_REGISTER_TYPE(quillmoor::containertest::DisposableC, "Quillmoor.Tests", "DisposableC");
