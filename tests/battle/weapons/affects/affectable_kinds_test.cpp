#include "battle/weapons/affects/affectable_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "affect_test_support.h"
#include "battle/weapons/affects/explosion_affects.h"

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

TEST(AffectableKindsTest, EveryKindOfAnAffectIsWhatTheCastFindsWhateverCameBefore) {
  // The manager and the zones ask affects what they are at every spawn; cold and fire zones tell
  // each other apart this way, so a kept answer of another type would cut the wrong zones.
  std::vector<std::shared_ptr<IAffect>> affects;
  for (int round = 0; round < 2; ++round) {
    affects.push_back(std::make_shared<FireAffectZone>(Ranges({{0.0f, 1.0f}}), 1, 3, 10, nullptr));
    affects.push_back(std::make_shared<ColdAffectZone>(Ranges({{0.0f, 1.0f}}), 1, 3, 0.5f));
    affects.push_back(std::make_shared<RadiationAffectZone>(Ranges({{0.0f, 1.0f}}), 1, 3, 10, nullptr));
    affects.push_back(std::make_shared<FrostAffect>(Ranges({{0.0f, 1.0f}}), 1, 3));
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& held : affects) {
      IAffect& affect = *held;
      const IAffect& seen = affect;
      SCOPED_TRACE(::testing::Message() << typeid(affect).name() << " pass " << pass);
      EXPECT_EQ(KeptCast<IAffectZone>(affect), dynamic_cast<IAffectZone*>(&affect));
      EXPECT_EQ(KeptCast<AffectZone>(affect), dynamic_cast<AffectZone*>(&affect));
      EXPECT_EQ(KeptCast<const IAffectZone>(seen), dynamic_cast<const IAffectZone*>(&seen));
      EXPECT_EQ(KeptCast<const FireAffectZone>(seen), dynamic_cast<const FireAffectZone*>(&seen));
      EXPECT_EQ(KeptCast<const ColdAffectZone>(seen), dynamic_cast<const ColdAffectZone*>(&seen));
    }
  }
  // Each cut answers by the kinds of both sides.
  EXPECT_TRUE(dynamic_cast<Affect&>(*affects[1]).IsNeedBeRemovedByIntersecting(*affects[0]));
  EXPECT_TRUE(dynamic_cast<Affect&>(*affects[0]).IsNeedBeRemovedByIntersecting(*affects[1]));
  EXPECT_FALSE(dynamic_cast<Affect&>(*affects[0]).IsNeedBeRemovedByIntersecting(*affects[4]));
  EXPECT_TRUE(dynamic_cast<Affect&>(*affects[3]).IsNeedBeRemovedByIntersecting(*affects[4]));
  EXPECT_FALSE(dynamic_cast<Affect&>(*affects[3]).IsNeedBeRemovedByIntersecting(*affects[5]));
  EXPECT_EQ(KeptCast<IAffectZone>(*affects[3]), nullptr);
}

}  // namespace
}  // namespace quillmoor::weapons::testing
