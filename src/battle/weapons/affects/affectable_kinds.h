#pragma once
// An affectable or an affect seen as one of the kinds it may implement (damage, cold, fire, zone...),
// as dynamic_cast finds it. A cast across the contracts' virtual bases walks the whole hierarchy,
// and the zones ask it of the same few types every frame for every object under them (the manager
// of every active affect at every spawn), so the answer is kept per dynamic type (and the place of
// the object in its whole object): the same type always lays its parts out the same way. Main
// thread only.

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"

namespace quillmoor::weapons {

// What dynamic_cast<Kind*>(&object) gives; Kind is const when Base is.
template <class Kind, class Base>
Kind* KeptCast(Base& object) {
  using Byte = std::conditional_t<std::is_const_v<Base>, const char, char>;
  using Whole = std::conditional_t<std::is_const_v<Base>, const void, void>;
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t from = 0;  // the object's place in its whole object
    std::ptrdiff_t to = 0;    // the kind's place, when the object has it
    bool is = false;
  };
  thread_local std::vector<Known> known;
  Byte* const whole = static_cast<Byte*>(dynamic_cast<Whole*>(&object));
  const std::type_info* const type = &typeid(object);
  const std::ptrdiff_t from = reinterpret_cast<Byte*>(&object) - whole;
  for (const Known& entry : known) {
    if (entry.type == type && entry.from == from) return entry.is ? reinterpret_cast<Kind*>(whole + entry.to) : nullptr;
  }
  Kind* const kind = dynamic_cast<Kind*>(&object);
  known.push_back({type, from, kind != nullptr ? reinterpret_cast<Byte*>(kind) - whole : 0, kind != nullptr});
  return kind;
}

template <class Kind>
Kind* AffectableAs(IAffectable& affectable) {
  return KeptCast<Kind>(affectable);
}

}  // namespace quillmoor::weapons
