#pragma once
// An affectable seen as one of the kinds it may implement (damage, cold, fire...), as
// dynamic_cast finds it. A cast across the contracts' virtual bases walks the whole hierarchy,
// and the zones ask it of the same few types every frame for every object under them, so the
// answer is kept per dynamic type (and the place of the affectable in its object): the same
// type always lays its parts out the same way. Main thread only.

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"

namespace quillmoor::weapons {

template <class Kind>
Kind* AffectableAs(IAffectable& affectable) {
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t from = 0;  // the affectable's place in its whole object
    std::ptrdiff_t to = 0;    // the kind's place, when the object has it
    bool is = false;
  };
  thread_local std::vector<Known> known;
  char* const whole = static_cast<char*>(dynamic_cast<void*>(&affectable));
  const std::type_info* const type = &typeid(affectable);
  const std::ptrdiff_t from = reinterpret_cast<char*>(&affectable) - whole;
  for (const Known& entry : known) {
    if (entry.type == type && entry.from == from) return entry.is ? reinterpret_cast<Kind*>(whole + entry.to) : nullptr;
  }
  Kind* const kind = dynamic_cast<Kind*>(&affectable);
  known.push_back({type, from, kind != nullptr ? reinterpret_cast<char*>(kind) - whole : 0, kind != nullptr});
  return kind;
}

}  // namespace quillmoor::weapons
