#pragma once
// What an animal asks of a thing that touches or nears it: whether it may harm the animal. Weapons
// answer from their template; a thing that does not answer counts as harmful.

namespace quillmoor::weapons {

class IAnimalInteractable {
 public:
  virtual ~IAnimalInteractable() = default;
  virtual bool CanHarmAnimal() const = 0;
};

}  // namespace quillmoor::weapons
