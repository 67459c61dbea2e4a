#pragma once
// Classes that only declare constants and can list them.
//
// C++ has no reflection, so a container lists its constants itself, in declaration order, in a
// static Constants() that returns a tuple of their addresses (a derived container puts its
// base's list in front with std::tuple_cat):
//
//   struct PoolIds : foundation::ConstantsContainer<PoolIds, std::string_view> {
//     static constexpr std::string_view Bullet = "bullet";
//     static constexpr std::string_view Smoke = "smoke";
//     static constexpr int Version = 2;  // another type: not one of the string values
//     static constexpr auto Constants() { return std::tuple{&Bullet, &Smoke, &Version}; }
//   };
//   PoolIds::AllConstantValues()  // {"bullet", "smoke"}

#include <tuple>
#include <type_traits>
#include <vector>

namespace quillmoor::foundation {

class TypeUtilities {
 public:
  // The values of Type's listed constants whose declared type is exactly T, in list order.
  template <class T, class Type>
  static std::vector<T> GetConstantValuesOfType() {
    std::vector<T> values;
    std::apply(
        [&values](const auto*... constants) {
          (
              [&values](const auto* constant) {
                if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(constant)>>, T>)
                  values.push_back(*constant);
              }(constants),
              ...);
        },
        Type::Constants());
    return values;
  }
};

template <class TContainer, class TValue>
class ConstantsContainer {
 public:
  // Worked out once, at first use.
  static const std::vector<TValue>& AllConstantValues() {
    static const std::vector<TValue> values = TypeUtilities::GetConstantValuesOfType<TValue, TContainer>();
    return values;
  }
};

}  // namespace quillmoor::foundation
