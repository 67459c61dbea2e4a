#include "battle/weapons/affects/affectable_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "affect_test_support.h"

namespace quillmoor::weapons::testing {
namespace {

// The same kinds as FireOnlyAffectable, laid out behind other bases: its parts sit elsewhere.
struct Padding {
  virtual ~Padding() = default;
  double filler[5] = {};
};
class ShiftedFireAffectable : public Padding, public FireOnlyAffectable {};

TEST(AffectableKindsTest, EveryKindIsWhatTheCastFindsForEachObjectWhateverCameBefore) {
  std::vector<std::unique_ptr<IAffectable>> objects;
  // Types interleaved, two objects of each, so a kept answer is always asked of another object.
  for (int round = 0; round < 2; ++round) {
    objects.push_back(std::make_unique<TestAffectable>());
    objects.push_back(std::make_unique<FireOnlyAffectable>());
    objects.push_back(std::make_unique<ShiftedFireAffectable>());
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& object : objects) {
      IAffectable& affectable = *object;
      SCOPED_TRACE(::testing::Message() << typeid(affectable).name() << " pass " << pass);
      EXPECT_EQ(AffectableAs<IDamageAffectable>(affectable), dynamic_cast<IDamageAffectable*>(&affectable));
      EXPECT_EQ(AffectableAs<IFireAffectable>(affectable), dynamic_cast<IFireAffectable*>(&affectable));
      EXPECT_EQ(AffectableAs<IRadiationAffectable>(affectable), dynamic_cast<IRadiationAffectable*>(&affectable));
      EXPECT_EQ(AffectableAs<IColdAffectable>(affectable), dynamic_cast<IColdAffectable*>(&affectable));
      EXPECT_EQ(AffectableAs<IFrostAffectable>(affectable), dynamic_cast<IFrostAffectable*>(&affectable));
    }
  }
  // The kinds a type lacks stay absent, the ones it has are found.
  EXPECT_EQ(AffectableAs<IColdAffectable>(*objects[1]), nullptr);
  EXPECT_NE(AffectableAs<IFireAffectable>(*objects[2]), nullptr);
  EXPECT_NE(AffectableAs<IColdAffectable>(*objects[0]), nullptr);
}

}  // namespace
}  // namespace quillmoor::weapons::testing
