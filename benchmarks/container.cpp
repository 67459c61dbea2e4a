// Service container resolution: a cached singleton, a transient built from three
// constructor dependencies, and the list of ten services bound to one abstraction.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/type_constructors.h"
#include "framework/container/service_container.h"
#include "framework/container/service_descriptor.h"
#include "framework/container/service_provider_extensions.h"

namespace bench {

// Times three kinds of lookup in a service container, using small types made only for this
// purpose. The interfaces and implementations are first registered with the engine's type system,
// because the container's descriptors name them through TypeOf. Each benchmark then fills a fresh
// local container before its loop, so adding the services is not timed. The loops hold just the
// resolve call, with its result passed to DoNotOptimize so the compiler can't drop it.
class IOne {
 public:
  virtual ~IOne() = default;
};
class ITwo {
 public:
  virtual ~ITwo() = default;
};
class IThree {
 public:
  virtual ~IThree() = default;
};
class IMany {
 public:
  virtual ~IMany() = default;
};
class One : public quillmoor::engine::Object, public IOne {};
class Two : public quillmoor::engine::Object, public ITwo {};
class Three : public quillmoor::engine::Object, public IThree {};
// Holds its three services by shared pointer. In the benchmark below One and Two are singletons
// shared by successive composites, while Three is transient and made anew for each.
class Composite : public quillmoor::engine::Object {
 public:
  Composite(std::shared_ptr<IOne> one, std::shared_ptr<ITwo> two, std::shared_ptr<IThree> three)
      : one(std::move(one)), two(std::move(two)), three(std::move(three)) {}
  std::shared_ptr<IOne> one;
  std::shared_ptr<ITwo> two;
  std::shared_ptr<IThree> three;
};
// Ten distinct implementation types: Many<Array<int, 1>> ... Many<Array<int, 10>>.
template <class T>
class Many : public quillmoor::engine::Object, public IMany {};

QM_REGISTER_TYPE(IOne, "Bench", "IOne");
QM_REGISTER_TYPE(ITwo, "Bench", "ITwo");
QM_REGISTER_TYPE(IThree, "Bench", "IThree");
QM_REGISTER_TYPE(IMany, "Bench", "IMany");
QM_REGISTER_TYPE(One, "Bench", "One");
QM_REGISTER_TYPE(Two, "Bench", "Two");
QM_REGISTER_TYPE(Three, "Bench", "Three");
QM_REGISTER_TYPE(Composite, "Bench", "Composite");
// Lists the interfaces in the same order as the constructor's parameters; change the two together.
QM_CONSTRUCTORS(Composite, (IOne, ITwo, IThree));
QM_REGISTER_GENERIC_TYPE(Many, "Bench", "Many", "T");

}  // namespace bench

namespace {

using namespace quillmoor::framework;
using quillmoor::engine::TypeOf;

// Binds the implementation T under exactly one abstraction with the given lifetime. A type can
// also be its own abstraction, as Composite is below.
template <class T, class TAbstraction>
void Add(ServiceContainer& container, ServiceLifetime lifetime) {
  container.AddService(
      ServiceDescriptor(lifetime, TypeOf<T>(), {{TypeOf<TAbstraction>(), ServiceBindingOptions::None}}));
}

// The singleton is first requested inside the loop, so its creation falls in the first iteration
// and later ones measure the lookup.
void BM_ResolveSingleton(benchmark::State& state) {
  ServiceContainer container;
  Add<bench::One, bench::IOne>(container, ServiceLifetime::Singleton);
  for (auto _ : state) benchmark::DoNotOptimize(GetService<bench::IOne>(container));
}
BENCHMARK(BM_ResolveSingleton);

void BM_ResolveTransientWithThreeDependencies(benchmark::State& state) {
  ServiceContainer container;
  Add<bench::One, bench::IOne>(container, ServiceLifetime::Singleton);
  Add<bench::Two, bench::ITwo>(container, ServiceLifetime::Singleton);
  Add<bench::Three, bench::IThree>(container, ServiceLifetime::Transient);
  Add<bench::Composite, bench::Composite>(container, ServiceLifetime::Transient);
  for (auto _ : state) benchmark::DoNotOptimize(GetService<bench::Composite>(container));
}
BENCHMARK(BM_ResolveTransientWithThreeDependencies);

// Expands to one Add per index. The + 1 turns indices 0 to 9 into Array<int, 1> to Array<int, 10>,
// each giving Many a distinct type and so a service of its own under IMany.
template <int... N>
void AddMany(ServiceContainer& container, std::integer_sequence<int, N...>) {
  (Add<bench::Many<quillmoor::engine::Array<int, N + 1>>, bench::IMany>(container, ServiceLifetime::Singleton), ...);
}

void BM_ResolveListOfTen(benchmark::State& state) {
  ServiceContainer container;
  AddMany(container, std::make_integer_sequence<int, 10>{});
  for (auto _ : state) benchmark::DoNotOptimize(GetServices<bench::IMany>(container));
}
BENCHMARK(BM_ResolveListOfTen);

}  // namespace
