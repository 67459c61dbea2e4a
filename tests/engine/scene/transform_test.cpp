#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "scene_fixture.h"
#include "support/log_capture.h"

namespace quillmoor::engine::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

// Kept answers must be the fresh ones bit for bit, signed zeros included.
void ExpectSameBits(Vector3 actual, Vector3 expected) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x)) << "x " << actual.x;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y)) << "y " << actual.y;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z)) << "z " << actual.z;
}

std::shared_ptr<GameObject> MakeLink(const char* name, Transform* under, Vector3 position, float degrees,
                                     Vector3 scale) {
  auto object = GameObject::Create(name, under);
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalRotation(degrees);
  object->GetTransform().SetLocalScale(scale);
  return object;
}

// What `read` answers for a copy of the leaf's chain, the same local values on new objects: their
// first answers are composed afresh.
template <class ReadFn>
auto ReadFreshChain(const Transform& leaf, const ReadFn& read) {
  std::vector<const Transform*> chain;
  for (const Transform* at = &leaf; at != nullptr; at = at->GetParent()) chain.push_back(at);
  Transform* at = nullptr;
  std::shared_ptr<GameObject> top;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto copy = MakeLink("Copy", at, (*it)->GetLocalPosition(), (*it)->GetLocalRotation(), (*it)->GetLocalScale());
    if (!top) top = copy;
    at = &copy->GetTransform();
  }
  const auto answer = read(*at);
  DestroyImmediate(*top);
  return answer;
}

class SceneTransformTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    parent_ = GameObject::Create("Parent");
    child_ = GameObject::Create("Child", &parent_->GetTransform());
    Parent().SetLocalPosition({10, 0, 1});
    Parent().SetLocalRotation(90);
    Parent().SetLocalScale({2, 2, 1});
  }
  Transform& Parent() { return parent_->GetTransform(); }
  Transform& Child() { return child_->GetTransform(); }

  std::shared_ptr<GameObject> parent_;
  std::shared_ptr<GameObject> child_;
};

TEST_F(SceneTransformTest, WorldValuesApplyTheParentChain) {
  Child().SetLocalPosition({1, 0, 0.5f});
  Child().SetLocalRotation(30);
  ExpectNear(Child().GetPosition(), {10, 2, 1.5f});
  EXPECT_NEAR(Child().GetRotation(), 120, 1e-4);
  ExpectNear(Child().GetLossyScale(), {2, 2, 1});
  ExpectNear(Child().GetRight(), {-0.5f, 0.8660254f, 0});

  auto grandchild = GameObject::Create("Grandchild", &Child());
  grandchild->GetTransform().SetLocalPosition({0, 1, 0});
  // Child axes: rotation 120, scale 2 → local y (0, 1) is 2 · (-sin 120, cos 120).
  ExpectNear(grandchild->GetTransform().GetPosition(), {10 - 1.7320508f, 2 - 1, 1.5f});
}

TEST_F(SceneTransformTest, SettingWorldValuesSolvesForLocalOnes) {
  Child().SetPosition({4, 6, 3});
  EXPECT_NEAR(Child().GetLocalPosition().x, 3, 1e-4);  // (6 - 0) / 2 along the parent's x (world up)
  EXPECT_NEAR(Child().GetLocalPosition().y, 3, 1e-4);  // (10 - 4) / 2 along the parent's y (world -x)
  EXPECT_NEAR(Child().GetLocalPosition().z, 2, 1e-4);
  ExpectNear(Child().GetPosition(), {4, 6, 3});
  Child().SetRotation(45);
  EXPECT_NEAR(Child().GetLocalRotation(), 315, 1e-4);
  const Vector3 point{3, -7, 2};
  ExpectNear(Child().InverseTransformPoint(Child().TransformPoint(point)), point);
  ExpectNear(Child().InverseTransformDirection(Child().TransformDirection(point)), point);
}

TEST_F(SceneTransformTest, RotationsAreNormalized) {
  Child().SetLocalRotation(-90);
  EXPECT_FLOAT_EQ(Child().GetLocalRotation(), 270);
  Child().SetLocalRotation(720 + 15);
  EXPECT_FLOAT_EQ(Child().GetLocalRotation(), 15);
  Child().SetLocalRotation(300);
  EXPECT_NEAR(Child().GetRotation(), 30, 1e-4);
}

// Local and world rotations land in [0, 360) exactly as the remainder of a division by 360 puts
// them, at the edges too: a value inside stays bit for bit, one that rounds up to 360 reads 0.
TEST_F(SceneTransformTest, RotationsAtTheEdgesOfTheCircle) {
  struct Case {
    float parent, child, local, world;
  };
  const float belowFull = std::nextafter(360.0f, 0.0f);
  for (const Case c : {Case{0, 0, 0, 0}, Case{0, -0.0f, -0.0f, 0}, Case{0, belowFull, belowFull, belowFull},
                       Case{0, 360, 0, 0}, Case{0, -360, 0, 0}, Case{0, -1e-6f, 0, 0}, Case{0, 1e-7f, 1e-7f, 1e-7f},
                       Case{300, 100, 100, 40}, Case{belowFull, belowFull, belowFull, 360.0f - 0x1p-14f},
                       Case{180, 179.5f, 179.5f, 359.5f}, Case{90, 270, 270, 0}, Case{0, 1e9f, 280, 280},
                       Case{0, -1e9f, 80, 80}}) {
    SCOPED_TRACE(::testing::Message() << c.parent << " + " << c.child);
    Parent().SetLocalRotation(c.parent);
    Child().SetLocalRotation(c.child);
    EXPECT_EQ(Child().GetLocalRotation(), c.local);
    EXPECT_EQ(Child().GetRotation(), c.world);
  }
}

// Rotations outside [0, 360), set locally or as the world value under a turned parent, land bit
// for bit where the remainder of a division by 360 puts them, around each end of the turns next to
// the circle and beyond them.
TEST_F(SceneTransformTest, RotationsOutsideTheCircleLandAsTheRemainderPutsThem) {
  const auto remainder = [](double degrees) {
    double value = std::fmod(degrees, 360.0);
    if (value < 0) value += 360.0;
    const auto result = static_cast<float>(value);
    return result >= 360.0f ? 0.0f : result;
  };
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  std::vector<float> degrees;
  for (const float edge : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f, 1080.0f}) {
    degrees.push_back(edge);
    degrees.push_back(std::nextafter(edge, -1e30f));
    degrees.push_back(std::nextafter(edge, 1e30f));
  }
  for (const float inside : {-359.5f, -180.25f, -1e-30f, -1e-45f, 365.125f, 719.75f, -1e20f, 1e20f})
    degrees.push_back(inside);
  Parent().SetLocalRotation(0);
  for (const float value : degrees) {
    SCOPED_TRACE(::testing::Message() << value);
    Child().SetLocalRotation(value);
    EXPECT_EQ(bits(Child().GetLocalRotation()), bits(remainder(value)));
  }
  const float parentDegrees = 10.5f;
  Parent().SetLocalRotation(parentDegrees);
  for (const float value : degrees) {
    SCOPED_TRACE(::testing::Message() << "world " << value);
    Child().SetRotation(value);
    const float local = static_cast<float>(value - double(parentDegrees));
    EXPECT_EQ(bits(Child().GetLocalRotation()), bits(remainder(local)));
    EXPECT_EQ(bits(Child().GetRotation()), bits(remainder(double(remainder(local)) + parentDegrees)));
  }
}

TEST_F(SceneTransformTest, LossyScaleUnderARotatedNonUniformParent) {
  Parent().SetLocalScale({2, 1, 4});
  Child().SetLocalRotation(-90);
  ExpectNear(Child().GetLossyScale(), {1, 2, 4});
}

TEST_F(SceneTransformTest, SetParentKeepsWorldOrLocalPlacement) {
  auto other = GameObject::Create("Other");
  other->GetTransform().SetLocalPosition({1, 1, 1});
  other->GetTransform().SetLocalRotation(10);
  other->GetTransform().SetLocalScale({4, 4, 4});

  other->GetTransform().SetParent(&Parent(), true);
  ExpectNear(other->GetTransform().GetPosition(), {1, 1, 1});
  EXPECT_NEAR(other->GetTransform().GetRotation(), 10, 1e-4);
  ExpectNear(other->GetTransform().GetLossyScale(), {4, 4, 4});
  EXPECT_EQ(other->GetParent(), parent_.get());
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 1);

  other->GetTransform().SetParent(nullptr, false);
  ExpectNear(other->GetTransform().GetLocalScale(), {2, 2, 4});
  ExpectNear(other->GetTransform().GetPosition(), other->GetTransform().GetLocalPosition());
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 2);
}

TEST_F(SceneTransformTest, ParentCyclesAreRefused) {
  ::quillmoor::testing::LogCapture log;
  Parent().SetParent(&Child());
  Parent().SetParent(&Parent());
  EXPECT_EQ(Parent().GetParent(), nullptr);
  EXPECT_EQ(Child().GetParent(), &Parent());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SceneTransformTest, ChildrenKeepTheirOrderAndFindFollowsPaths) {
  auto second = GameObject::Create("Second", &Parent());
  auto third = GameObject::Create("Third", &Parent());
  auto leaf = GameObject::Create("Leaf", &second->GetTransform());
  ASSERT_EQ(Parent().GetChildCount(), 3);
  EXPECT_EQ(&Parent().GetChild(0), &Child());
  EXPECT_EQ(&Parent().GetChild(2), &third->GetTransform());

  third->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(third->GetTransform().GetSiblingIndex(), 0);
  EXPECT_EQ(Child().GetSiblingIndex(), 1);
  EXPECT_EQ(Parent().Find("Second/Leaf"), &leaf->GetTransform());
  EXPECT_EQ(Parent().Find("Leaf"), nullptr);
  EXPECT_EQ(&leaf->GetTransform().GetRoot(), &Parent());
  EXPECT_TRUE(leaf->GetTransform().IsChildOf(Parent()));
  EXPECT_FALSE(Parent().IsChildOf(leaf->GetTransform()));
  EXPECT_THROW(Parent().GetChild(3), std::out_of_range);

  // A middle child leaves: the others keep their order, and a move of the parent still reaches
  // what each of them kept of its world placement.
  ExpectNear(third->GetTransform().GetPosition(), {10, 0, 1});
  ExpectNear(Child().GetPosition(), {10, 0, 1});
  Child().SetParent(nullptr, true);
  ASSERT_EQ(Parent().GetChildCount(), 2);
  EXPECT_EQ(&Parent().GetChild(0), &third->GetTransform());
  EXPECT_EQ(&Parent().GetChild(1), &second->GetTransform());
  Parent().SetLocalPosition({-5, 2, 1});
  ExpectNear(third->GetTransform().GetPosition(), {-5, 2, 1});
  ExpectNear(leaf->GetTransform().GetPosition(), {-5, 2, 1});
  ExpectNear(Child().GetPosition(), {10, 0, 1});
  Child().SetParent(&Parent(), false);
  EXPECT_EQ(&Parent().GetChild(2), &Child());

  Parent().DetachChildren();
  EXPECT_EQ(Parent().GetChildCount(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 4);
}

// World placement keeps following the rotations set one after another, also when one comes back
// to an earlier value or normalizes to the value already set.
TEST_F(SceneTransformTest, WorldPointsFollowEachRotationChange) {
  Child().SetLocalPosition({1, 0, 0});
  const Vector3 point{0, 1, 0};
  // 30 and 121.5 (bits 41f00000 and 42f30000) take turns in the same slot of the results kept by angle.
  for (const float parentDegrees :
       {90.0f, 30.0f, 30.0f, 390.0f, 0.0f, -0.0f, 360.0f, 121.5f, 30.0f, 121.5f, 90.0f, -45.0f}) {
    SCOPED_TRACE(parentDegrees);
    Parent().SetLocalRotation(parentDegrees);
    const double radians = parentDegrees * std::numbers::pi / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    // The child's (1, 1) in the parent, scaled by 2 and turned, then moved to (10, 0).
    const Vector3 expected{static_cast<float>(10 + 2 * (cs - sn)), static_cast<float>(2 * (sn + cs)), 1};
    ExpectNear(Child().TransformPoint(point), expected);
    ExpectNear(Parent().InverseTransformPoint(expected), {1, 1, 0});
  }
}

// Setting the value a transform holds, bit for bit, is no change: observers keyed on the stamp
// (physics sync, canvas placement) do nothing again; any other value is one.
TEST_F(SceneTransformTest, SettingTheHeldValueIsNoChange) {
  Child().SetLocalPosition({1, 2, 3});
  Child().SetLocalRotation(30);
  Child().SetLocalScale({2, 1, 1});
  const std::uint64_t held = Child().Stamp();
  Child().SetLocalPosition({1, 2, 3});
  Child().SetLocalRotation(390);  // normalizes to the 30 held
  Child().SetLocalScale({2, 1, 1});
  Child().SetLocalPositionAndRotation({1, 2, 3}, 30);
  Child().SetLocalPositionAndScale({1, 2, 3}, {2, 1, 1});
  EXPECT_EQ(Child().Stamp(), held);

  struct Case {
    const char* name;
    void (*change)(Transform&);
  };
  for (const Case& c : {Case{"position", [](Transform& t) { t.SetLocalPosition({1, 2, 3.5f}); }},
                        Case{"signed zero", [](Transform& t) { t.SetLocalPosition({1, 2, 0.0f}); }},
                        Case{"other zero", [](Transform& t) { t.SetLocalPosition({1, 2, -0.0f}); }},
                        Case{"rotation", [](Transform& t) { t.SetLocalRotation(31); }},
                        Case{"scale", [](Transform& t) { t.SetLocalScale({-2, 1, 1}); }},
                        Case{"position beside its scale",
                             [](Transform& t) { t.SetLocalPositionAndScale({1, 3, 3}, t.GetLocalScale()); }},
                        Case{"scale beside its position",
                             [](Transform& t) { t.SetLocalPositionAndScale(t.GetLocalPosition(), {2, 2, 1}); }}}) {
    SCOPED_TRACE(c.name);
    const std::uint64_t before = Child().Stamp();
    c.change(Child());
    EXPECT_GT(Child().Stamp(), before);
  }
}

// Placing and scaling at once is one change: one stamp, and what lies below follows both, as after
// the two calls in turn.
TEST_F(SceneTransformTest, SettingPositionAndScaleTogetherIsOneChange) {
  auto leaf = GameObject::Create("Leaf", &Child());
  leaf->GetTransform().SetLocalPosition({0.5f, 1, 0});
  std::ignore = leaf->GetTransform().GetPosition();  // kept from here on
  const std::uint64_t before = Transform::LastStamp();
  Child().SetLocalPositionAndScale({3, -1, 2}, {2, 0.5f, 1});
  EXPECT_EQ(Transform::LastStamp(), before + 1);
  EXPECT_EQ(Child().Stamp(), Transform::LastStamp());
  const Vector3 together = leaf->GetTransform().GetPosition();
  Child().SetLocalPosition({0, 0, 0});
  Child().SetLocalScale({1, 1, 1});
  Child().SetLocalPosition({3, -1, 2});
  Child().SetLocalScale({2, 0.5f, 1});
  const Vector3 inTurn = leaf->GetTransform().GetPosition();
  EXPECT_EQ(together.x, inTurn.x);
  EXPECT_EQ(together.y, inTurn.y);
  EXPECT_EQ(together.z, inTurn.z);
}

// Children changed in a row through SiblingChanges leave what the single calls leave, stamp for
// stamp: each child's stamp and flag, every subtree stamp above, the kept world values below and the
// counter; for runs across parents and at the root, with held values, a read after a flush, and
// changes from outside the run between its changes or after its last.
TEST_F(SceneTransformTest, SiblingChangesLeaveWhatTheSingleChangesLeave) {
  enum class Kind { Set, Read, Outside };
  struct Op {
    Kind kind;
    int at;  // index into the tree's transforms
    Vector3 position{};
    Vector3 scale{1, 1, 1};
  };
  // Root > Mid > {A > Leaf, B, C}, Root > Side > D, and Lone at the scene's root.
  struct Tree {
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<Transform*> all;
  };
  const auto build = [] {
    Tree tree;
    const auto add = [&](const char* name, int under, Vector3 position, float degrees, Vector3 scale) {
      tree.objects.push_back(MakeLink(name, under < 0 ? nullptr : tree.all[under], position, degrees, scale));
      tree.all.push_back(&tree.objects.back()->GetTransform());
    };
    add("Root", -1, {5, -1, 0}, 30, {2, 2, 1});
    add("Mid", 0, {1, 2, 0.5f}, 200, {1, -0.5f, 1});
    add("A", 1, {0.25f, 0, 0}, 0, {1, 1, 1});
    add("B", 1, {0.5f, 0, 0}, 0, {1, 1, 1});
    add("C", 1, {0.75f, 0, 0}, 0, {1, 1, 1});
    add("Leaf", 2, {0.1f, 0.3f, 0}, 15, {1, 1, 1});
    add("Side", 0, {-3, 0, 0}, 90, {1, 1, 1});
    add("D", 6, {0, 1, 0}, 0, {1, 1, 1});
    add("Lone", -1, {7, 7, 0}, 45, {1, 1, 1});
    std::ignore = tree.all[5]->GetPosition();  // the leaf keeps its world position from here on
    return tree;
  };
  constexpr int kMid = 1, kA = 2, kB = 3, kC = 4, kD = 7, kLone = 8;
  // Stamps as taken since the run began (0: before it), flags, world positions' bits, the counter.
  using Snapshot = std::vector<std::uint64_t>;
  const auto snap = [](const Tree& tree, std::uint64_t before, Snapshot& out) {
    const auto since = [&](std::uint64_t stamp) { return stamp > before ? stamp - before : 0; };
    for (const Transform* t : tree.all) {
      const Vector3 world = t->GetPosition();
      out.insert(out.end(), {since(t->Stamp()), since(t->SubtreeStamp()), std::uint64_t{t->HasChanged()},
                             std::bit_cast<std::uint32_t>(world.x), std::bit_cast<std::uint32_t>(world.y),
                             std::bit_cast<std::uint32_t>(world.z)});
    }
    out.push_back(since(Transform::LastStamp()));
  };
  const auto run = [&](const std::vector<Op>& ops, bool batched) {
    Tree tree = build();
    for (Transform* t : tree.all) t->SetHasChanged(false);
    const std::uint64_t before = Transform::LastStamp();
    Snapshot out;
    {
      Transform::SiblingChanges changes;
      for (const Op& op : ops) {
        Transform& t = *tree.all[op.at];
        switch (op.kind) {
          case Kind::Set:
            if (batched)
              changes.SetLocalPositionAndScale(t, op.position, op.scale);
            else
              t.SetLocalPositionAndScale(op.position, op.scale);
            break;
          case Kind::Read:
            changes.Flush();
            snap(tree, before, out);
            break;
          case Kind::Outside:
            t.SetLocalRotation(t.GetLocalRotation() + 10);
            break;
        }
      }
    }
    snap(tree, before, out);
    DestroyImmediate(*tree.objects[0]);
    DestroyImmediate(*tree.objects[kLone]);
    return out;
  };
  const Vector3 one{1, 1, 1}, half{0.5f, 0.5f, 1};
  struct Case {
    const char* what;
    std::vector<Op> ops;
    std::uint64_t stamps;  // taken by the run, as a check that it changes what it means to
  };
  const Case cases[] = {
      {"every child moved",
       {{Kind::Set, kA, {1, 0, 0}, one}, {Kind::Set, kB, {2, 0, 0}, half}, {Kind::Set, kC, {3, 1, 0}, one}},
       3},
      {"some hold their values",
       {{Kind::Set, kA, {0.25f, 0, 0}, one}, {Kind::Set, kB, {0.5f, 0, 0}, half}, {Kind::Set, kC, {0.75f, 0, 0}, one}},
       1},
      {"all hold their values", {{Kind::Set, kA, {0.25f, 0, 0}, one}, {Kind::Set, kC, {0.75f, 0, 0}, one}}, 0},
      {"a signed zero is a change", {{Kind::Set, kA, {0.25f, -0.0f, 0}, one}}, 1},
      {"across parents and back",
       {{Kind::Set, kA, {1, 0, 0}, one}, {Kind::Set, kD, {0, 2, 0}, half}, {Kind::Set, kB, {2, 0, 0}, one}}, 3},
      {"a root among them",
       {{Kind::Set, kLone, {8, 7, 0}, one}, {Kind::Set, kA, {1, 0, 0}, half}, {Kind::Set, kLone, {9, 7, 0}, one}}, 3},
      {"read after a flush", {{Kind::Set, kA, {1, 0, 0}, one}, {Kind::Read, 0}, {Kind::Set, kB, {2, 0, 0}, one}}, 2},
      {"an outside change between",
       {{Kind::Set, kA, {1, 0, 0}, one}, {Kind::Outside, kMid}, {Kind::Set, kB, {2, 0, 0}, one}}, 3},
      {"an outside change after the last", {{Kind::Set, kA, {1, 0, 0}, one}, {Kind::Outside, kD}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot single = run(c.ops, false);
    const Snapshot batched = run(c.ops, true);
    EXPECT_EQ(batched, single);
    EXPECT_EQ(single.back(), c.stamps);
  }
}

// The world pose set in one call is, bit for bit, what SetPosition then SetRotation leave, under a
// turned and scaled parent and at the root; the stamp moves when either part changes, and not at
// all when both already hold.
TEST_F(SceneTransformTest, SettingPositionAndRotationTogetherMatchesSettingThemInTurn) {
  auto twinParent = GameObject::Create("TwinParent");
  auto twin = GameObject::Create("Twin", &twinParent->GetTransform());
  twinParent->GetTransform().SetLocalPosition(Parent().GetLocalPosition());
  twinParent->GetTransform().SetLocalRotation(Parent().GetLocalRotation());
  twinParent->GetTransform().SetLocalScale(Parent().GetLocalScale());
  auto root = GameObject::Create("Root");
  auto twinRoot = GameObject::Create("TwinRoot");
  for (Transform* at : {&Child(), &twin->GetTransform(), &root->GetTransform(), &twinRoot->GetTransform()}) {
    auto leaf = GameObject::Create("Leaf", at);
    leaf->GetTransform().SetLocalPosition({0.25f, 2, 1});
    leaf->GetTransform().SetLocalRotation(12);
    std::ignore = leaf->GetTransform().GetPosition();  // kept from here on
  }
  struct Pose {
    Vector3 position;
    float degrees;
  };
  // In order: each starts from where the one before left the transform.
  const Pose poses[] = {{{4, 6, 3}, 30},
                        {{4, 6, 3}, 30},
                        {{4, 6, 3}, 390},
                        {{4.5f, 6, 3}, 30},
                        {{4.5f, 6, 3}, -45.25f},
                        {{-7.1f, 0.3f, 2}, 200.7f},
                        {{-7.1f, 0.3f, -0.0f}, 200.7f},
                        {{1e-7f, -3, 0}, 0.0f}};
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const auto& [one, inTurn] :
       {std::pair<Transform*, Transform*>{&Child(), &twin->GetTransform()},
        std::pair<Transform*, Transform*>{&root->GetTransform(), &twinRoot->GetTransform()}}) {
    for (const Pose& pose : poses) {
      SCOPED_TRACE(::testing::Message() << one->GetGameObject().GetName() << " at (" << pose.position.x << ", "
                                        << pose.position.y << ", " << pose.position.z << ") " << pose.degrees);
      const std::uint64_t oneBefore = one->Stamp(), inTurnBefore = inTurn->Stamp();
      one->SetHasChanged(false);
      one->SetPositionAndRotation(pose.position, pose.degrees);
      inTurn->SetPosition(pose.position);
      inTurn->SetRotation(pose.degrees);
      const Vector3 a = one->GetLocalPosition(), b = inTurn->GetLocalPosition();
      EXPECT_EQ(bits(a.x), bits(b.x));
      EXPECT_EQ(bits(a.y), bits(b.y));
      EXPECT_EQ(bits(a.z), bits(b.z));
      EXPECT_EQ(bits(one->GetLocalRotation()), bits(inTurn->GetLocalRotation()));
      EXPECT_EQ(bits(one->GetRotation()), bits(inTurn->GetRotation()));
      const bool changed = inTurn->Stamp() != inTurnBefore;
      EXPECT_EQ(one->Stamp() != oneBefore, changed);
      EXPECT_EQ(one->HasChanged(), changed);
      // What the chain keeps follows: the subtree stamps above and the leaf's kept world position.
      if (one->GetParent() != nullptr) {
        EXPECT_GE(one->GetParent()->SubtreeStamp(), one->Stamp());
      }
      const Vector3 leaf = one->GetChild(0).GetPosition(), twinLeaf = inTurn->GetChild(0).GetPosition();
      EXPECT_EQ(bits(leaf.x), bits(twinLeaf.x));
      EXPECT_EQ(bits(leaf.y), bits(twinLeaf.y));
      EXPECT_EQ(bits(leaf.z), bits(twinLeaf.z));
    }
  }
}

// A direction turned back by a rotation r is turned by exactly cos(-r) and sin(-r), as the other
// turns are made from the angle they turn by: across the circle, at its quarter turns and next to
// them (where the reduction of the angle changes quadrant), and at the signed zeros.
TEST_F(SceneTransformTest, TurnBackIsTheTurnByTheNegatedAngle) {
  constexpr double kRadians = std::numbers::pi / 180.0;
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  std::vector<float> angles{0.0f, -0.0f, 1e-30f, 1e-6f, 359.99997f};
  for (float quarter : {45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f})
    for (float at : {std::nextafter(quarter, 0.0f), quarter, std::nextafter(quarter, 360.0f)}) angles.push_back(at);
  for (std::uint32_t step = 1; step < bits(360.0f); step += 99991) angles.push_back(std::bit_cast<float>(step));
  auto object = GameObject::Create("Turned");
  Transform& turned = object->GetTransform();
  const Vector3 heading{0.6f, -0.8f, 2};
  for (const float degrees : angles) {
    SCOPED_TRACE(degrees);
    turned.SetLocalRotation(degrees);
    const double rotation = turned.GetRotation();
    const double cs = std::cos(-rotation * kRadians), sn = std::sin(-rotation * kRadians);
    const Vector3 expected{static_cast<float>(cs * heading.x + -sn * heading.y),
                           static_cast<float>(sn * heading.x + cs * heading.y), static_cast<float>(1.0 * heading.z)};
    ExpectSameBits(turned.InverseTransformDirection(heading), expected);
  }
  DestroyImmediate(*object);
}

// World placement below a root is kept between calls, and so are the cos and sin that turn directions;
// they must follow a change of any link of the chain, a new parent and a parent's new parent. Each answer equals, bit for bit, that of a new
// chain built with the same values.
TEST_F(SceneTransformTest, KeptWorldPlacementFollowsEveryLinkOfTheChain) {
  auto other = GameObject::Create("Other");
  other->GetTransform().SetLocalPosition({-3, 5, 0});
  other->GetTransform().SetLocalRotation(-20);
  auto grandchild = GameObject::Create("Grandchild", &Child());
  Transform& leaf = grandchild->GetTransform();
  Child().SetLocalPosition({1, 0.5f, 0});
  Child().SetLocalRotation(33);
  leaf.SetLocalPosition({0.25f, 2, 1});
  leaf.SetLocalRotation(12);
  leaf.SetLocalScale({1, 3, 1});
  // Placed by world position under the leaf: its local values come from the kept inverse.
  auto probe = GameObject::Create("Probe", &leaf);
  const Vector3 target{4, -7, 2}, seen{3, -2, 1}, heading{0.6f, -0.8f, 2};

  // The same values on new objects: their first answers are composed afresh.
  auto Fresh = [&](const std::vector<const Transform*>& chain) {
    std::shared_ptr<GameObject> top;
    Transform* at = nullptr;
    std::vector<std::shared_ptr<GameObject>> made;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      auto object = GameObject::Create("Copy", at);
      object->GetTransform().SetLocalPosition((*it)->GetLocalPosition());
      object->GetTransform().SetLocalRotation((*it)->GetLocalRotation());
      object->GetTransform().SetLocalScale((*it)->GetLocalScale());
      at = &object->GetTransform();
      made.push_back(object);
    }
    const Vector3 point = at->TransformPoint({0.5f, -1, 2});
    const Vector3 position = at->GetPosition();
    const Vector3 inverse = at->InverseTransformPoint(seen);
    const Vector3 direction = at->TransformDirection(heading);
    const Vector3 back = at->InverseTransformDirection(heading);
    auto copyProbe = GameObject::Create("Probe", at);
    copyProbe->GetTransform().SetPosition(target);
    const Vector3 placed = copyProbe->GetTransform().GetLocalPosition();
    if (!made.empty()) DestroyImmediate(*made.front());
    return std::tuple{point, position, inverse, placed, direction, back};
  };
  auto Chain = [&] {
    std::vector<const Transform*> chain;
    for (const Transform* at = &leaf; at != nullptr; at = at->GetParent()) chain.push_back(at);
    return chain;
  };
  auto ExpectSameAsFresh = [&](const char* step) {
    SCOPED_TRACE(step);
    for (int twice = 0; twice < 2; ++twice) {  // the second answer is the kept one
      const auto [point, position, inverse, placed, direction, back] = Fresh(Chain());
      ExpectSameBits(leaf.TransformPoint({0.5f, -1, 2}), point);
      ExpectSameBits(leaf.GetPosition(), position);
      ExpectSameBits(leaf.InverseTransformPoint(seen), inverse);
      ExpectSameBits(leaf.TransformDirection(heading), direction);
      ExpectSameBits(leaf.InverseTransformDirection(heading), back);
      probe->GetTransform().SetPosition(target);
      ExpectSameBits(probe->GetTransform().GetLocalPosition(), placed);
    }
  };
  ExpectSameAsFresh("first");
  Parent().SetLocalPosition({11, -2, 1});
  ExpectSameAsFresh("the root moved");
  Child().SetLocalRotation(70);
  ExpectSameAsFresh("the middle turned");
  Parent().SetLocalScale({-1, 2, 1});
  ExpectSameAsFresh("the root mirrored");
  Child().SetParent(&other->GetTransform(), false);
  ExpectSameAsFresh("the middle under another root");
  Parent().SetLocalPosition({0, 0, 0});
  ExpectSameAsFresh("the old root moved");
  other->GetTransform().SetParent(&Parent(), false);
  ExpectSameAsFresh("the new root under the old one");
  Parent().SetLocalRotation(200);
  ExpectSameAsFresh("the top turned");
  Child().SetParent(nullptr, false);
  ExpectSameAsFresh("the middle a root");
  DestroyImmediate(*other);
}

// The chain stamp and the world rotation are kept too: read at every depth after each change, they
// equal the values walked from the links (the newest stamp; the rotations summed from the leaf up).
TEST_F(SceneTransformTest, KeptChainStampAndRotationFollowEveryLink) {
  auto other = GameObject::Create("Other");
  auto grandchild = GameObject::Create("Grandchild", &Child());
  Transform& leaf = grandchild->GetTransform();
  Transform& side = other->GetTransform();
  const auto walked = [](const Transform& at) {
    std::uint64_t newest = 0;
    double degrees = 0;
    for (const Transform* link = &at; link != nullptr; link = link->GetParent()) {
      newest = std::max(newest, link->Stamp());
      degrees += link->GetLocalRotation();
    }
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    return std::pair{newest, degrees};
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"first reads", [] {}},
      {"the root turned", [&] { Parent().SetLocalRotation(30); }},
      {"the middle turned", [&] { Child().SetLocalRotation(-50); }},
      {"the leaf moved", [&] { leaf.SetLocalPosition({1, 2, 3}); }},
      {"the root moved, only the leaf was read", [&] { Parent().SetLocalPosition({4, 4, 0}); }},
      {"the middle under another root", [&] { Child().SetParent(&side, false); }},
      {"the other root turned", [&] { side.SetLocalRotation(100); }},
      {"the old root turned", [&] { Parent().SetLocalRotation(250); }},
      {"the other root under the old one", [&] { side.SetParent(&Parent(), false); }},
      {"the top turned again", [&] { Parent().SetLocalRotation(359); }},
      {"the middle a root", [&] { Child().SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (int twice = 0; twice < 2; ++twice)
      for (const Transform* at : {&leaf, &Child(), &Parent(), &side}) {
        const auto [stamp, degrees] = walked(*at);
        EXPECT_EQ(at->ChainStamp(), stamp) << at->GetGameObject().GetName();
        EXPECT_NEAR(at->GetRotation(), degrees, 1e-3) << at->GetGameObject().GetName();
      }
    // Reading only the leaf first, then the rest, must not hide a later change from the others.
    (void)leaf.GetPosition();
  }
  DestroyImmediate(*other);
}

// A subtree's stamp covers every stamp inside it, whatever changed (a deep child, a subtree placed
// under a new parent, a new child), and a change elsewhere leaves it as it was: walks after changes
// pass by subtrees on it.
TEST_F(SceneTransformTest, SubtreeStampCoversEveryChangeBelowAndNothingElse) {
  auto grandchild = GameObject::Create("Grandchild", &Child());
  auto other = GameObject::Create("Other");
  auto otherChild = GameObject::Create("OtherChild", &other->GetTransform());
  Transform& leaf = grandchild->GetTransform();
  const auto covers = [](const Transform& top) {
    std::uint64_t newest = 0;
    std::vector<const Transform*> open{&top};
    while (!open.empty()) {
      const Transform* at = open.back();
      open.pop_back();
      newest = std::max(newest, at->Stamp());
      for (int i = 0; i < at->GetChildCount(); ++i) open.push_back(&at->GetChild(i));
    }
    return top.SubtreeStamp() >= newest;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool parentSubtreeMoves;
  };
  const Case cases[] = {
      {"a deep child moved", [&] { leaf.SetLocalPosition({4, 5, 6}); }, true},
      {"a deep child turned", [&] { leaf.SetLocalRotation(15); }, true},
      {"the same value again", [&] { leaf.SetLocalRotation(15); }, false},
      {"a change in another tree", [&] { otherChild->GetTransform().SetLocalScale({3, 3, 1}); }, false},
      {"a subtree placed under it", [&] { other->GetTransform().SetParent(&leaf, false); }, true},
      {"a child of the placed subtree moved", [&] { otherChild->GetTransform().SetLocalPosition({1, 1, 1}); }, true},
      {"the placed subtree taken out", [&] { other->GetTransform().SetParent(nullptr); }, false},
      {"a new child", [&] { GameObject::Create("Fresh", &Child()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = Parent().SubtreeStamp();
    c.change();
    EXPECT_TRUE(covers(Parent()));
    EXPECT_TRUE(covers(other->GetTransform()));
    EXPECT_EQ(Parent().SubtreeStamp() > before, c.parentSubtreeMoves);
  }
  DestroyImmediate(*other);
}

// A change must reach every kept value below it, however the tree's kept values and watched links
// stand: each step reads only some objects, so the next change finds siblings that keep values next
// to ones that do not, leaves that keep values under links nothing else reads, and subtrees read
// through. After each step the objects read answer what fresh copies of their chains answer.
TEST_F(SceneTransformTest, ChangesReachEveryKeptValueOfAWideTree) {
  const auto make = MakeLink;
  auto sibling = make("Sibling", &Parent(), {-2, 1, 0}, 45, {1, 1, 1});
  auto grandchild = make("Grandchild", &Child(), {0.5f, 3, 1}, 10, {1, -2, 1});
  auto cousin = make("Cousin", &Child(), {-1, -1, 0}, 300, {0.5f, 0.5f, 1});
  auto nephew = make("Nephew", &sibling->GetTransform(), {4, 0, 2}, 0, {3, 1, 1});
  auto deep = make("Deep", &grandchild->GetTransform(), {1, 1, 1}, 77, {1, 1, 2});
  auto other = make("Other", nullptr, {6, -6, 0}, 15, {1, 2, 1});
  Transform& p = Parent();
  Transform& c = Child();
  Transform& s = sibling->GetTransform();
  Transform& g = grandchild->GetTransform();
  Transform& k = cousin->GetTransform();
  Transform& n = nephew->GetTransform();
  Transform& d = deep->GetTransform();
  Transform& o = other->GetTransform();
  const Vector3 point{0.5f, -1, 2}, seen{3, -2, 1}, heading{0.6f, -0.8f, 2};

  struct Read {
    Vector3 point, position, inverse, direction, lossy;
    float rotation;
  };
  auto read = [&](const Transform& at) {
    return Read{at.TransformPoint(point),       at.GetPosition(),   at.InverseTransformPoint(seen),
                at.TransformDirection(heading), at.GetLossyScale(), at.GetRotation()};
  };
  auto fresh = [&](const Transform& leaf) { return ReadFreshChain(leaf, read); };
  auto newestStamp = [](const Transform& at) {
    std::uint64_t newest = 0;
    for (const Transform* link = &at; link != nullptr; link = link->GetParent())
      newest = std::max(newest, link->Stamp());
    return newest;
  };

  struct Case {
    const char* what;
    std::vector<Transform*> reads;
    std::function<void()> change;
  };
  const std::vector<Transform*> all{&p, &c, &s, &g, &k, &n, &d, &o};
  const Case cases[] = {
      {"first reads of the leaves only", {&d, &k, &n}, [] {}},
      {"the root moved", {&c, &s}, [&] { p.SetLocalPosition({11, -2, 1}); }},
      {"the root turned, the leaves kept older values", all, [&] { p.SetLocalRotation(130); }},
      {"the middle scaled", {&g}, [&] { c.SetLocalScale({2, 0.5f, 1}); }},
      {"the root mirrored below a read middle", {&d, &n}, [&] { p.SetLocalScale({-1, 2, 1}); }},
      {"a sibling turned", {&n, &k}, [&] { s.SetLocalRotation(-90); }},
      {"a deep link moved", {&c, &d}, [&] { g.SetLocalPosition({-4, 0.25f, 3}); }},
      {"the middle under another root", {&d, &k, &s}, [&] { c.SetParent(&o, false); }},
      {"the other root moved", {&g}, [&] { o.SetLocalPosition({-3, 5, 1}); }},
      {"the other root under the sibling, kept", {&k}, [&] { o.SetParent(&s, true); }},
      {"the root moved again", all, [&] { p.SetLocalPosition({0, 0, 0}); }},
      {"the sibling turned by world rotation", {&d}, [&] { s.SetRotation(200); }},
      {"the middle a root", all, [&] { c.SetParent(nullptr, false); }},
      {"the old root turned after", all, [&] { p.SetLocalRotation(5); }},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int twice = 0; twice < 2; ++twice)  // the second answer is the kept one
      for (const Transform* at : step.reads) {
        SCOPED_TRACE(at->GetGameObject().GetName());
        const Read kept = read(*at);
        const Read made = fresh(*at);
        ExpectSameBits(kept.point, made.point);
        ExpectSameBits(kept.position, made.position);
        ExpectSameBits(kept.inverse, made.inverse);
        ExpectSameBits(kept.direction, made.direction);
        ExpectSameBits(kept.lossy, made.lossy);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.rotation), std::bit_cast<std::uint32_t>(made.rotation));
        EXPECT_EQ(at->ChainStamp(), newestStamp(*at));
      }
  }
  DestroyImmediate(*other);
  DestroyImmediate(*deep);
}

// A deep chain keeps the product of its lower links while only links above them change (a body
// moving under a resting root): after each step the leaf and a middle link answer what fresh copies
// of their chains answer, whether the step changed a link above that product, inside it, the leaf
// itself, nothing, or moved a link to another chain and back.
TEST_F(SceneTransformTest, KeptLowerLinksFollowEveryChangeOfADeepChain) {
  const auto make = MakeLink;
  auto root = make("Root", nullptr, {100, -20, 0}, 0, {1, 1, 1});
  auto body = make("Body", &root->GetTransform(), {3.5f, 7, 1}, 12, {1, 1, 1});
  auto arm = make("Arm", &body->GetTransform(), {1.25f, 0.5f, 0}, 33, {0.5f, 1.5f, 1});
  auto wrist = make("Wrist", &arm->GetTransform(), {-0.75f, 2, 0.5f}, 290, {1, -1, 1});
  auto hand = make("Hand", &wrist->GetTransform(), {0.1f, 0.3f, 0}, 7.5f, {2, 2, 1});
  auto other = make("Other", nullptr, {-5, 5, 2}, 45, {1, 2, 1});
  Transform& r = root->GetTransform();
  Transform& b = body->GetTransform();
  Transform& a = arm->GetTransform();
  Transform& w = wrist->GetTransform();
  Transform& h = hand->GetTransform();
  Transform& o = other->GetTransform();
  const Vector3 point{0.5f, -1, 2}, seen{3, -2, 1};

  struct Read {
    Vector3 point, position, inverse;
  };
  auto read = [&](const Transform& at) {
    return Read{at.TransformPoint(point), at.GetPosition(), at.InverseTransformPoint(seen)};
  };
  auto fresh = [&](const Transform& leaf) { return ReadFreshChain(leaf, read); };

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"first reads", [] {}},
      {"the body moved", [&] { b.SetLocalPosition({3.75f, 7, 1}); }},
      {"the body moved again", [&] { b.SetLocalPosition({4, 6.5f, 1}); }},
      {"the body turned", [&] { b.SetLocalRotation(15); }},
      {"the root moved", [&] { r.SetLocalPosition({90, -20, 0}); }},
      {"the wrist turned", [&] { w.SetLocalRotation(300); }},
      {"the body moved after", [&] { b.SetLocalPosition({4.25f, 6, 1}); }},
      {"the arm scaled", [&] { a.SetLocalScale({0.5f, -1.5f, 1}); }},
      {"the body moved after the scale", [&] { b.SetLocalPosition({4.5f, 6, 1}); }},
      {"the hand moved", [&] { h.SetLocalPosition({0.2f, 0.3f, 0}); }},
      {"the body moved after the hand", [&] { b.SetLocalPosition({4.75f, 6, 1}); }},
      {"the arm given the values it holds", [&] { a.SetLocalPosition(a.GetLocalPosition()); }},
      {"the body back to its old bits", [&] { b.SetLocalPosition({4.5f, 6, 1}); }},
      {"the body set by world pose", [&] { b.SetPositionAndRotation({95, -11, 1}, 200); }},
      {"the arm moved by world position", [&] { a.SetPosition({96, -10, 1}); }},
      {"the wrist under another root", [&] { w.SetParent(&o, false); }},
      {"the other root moved", [&] { o.SetLocalPosition({-6, 5, 2}); }},
      {"the other root turned", [&] { o.SetLocalRotation(50); }},
      {"the wrist back, world kept", [&] { w.SetParent(&a, true); }},
      {"the body moved once more", [&] { b.SetLocalPosition({5, 6, 1}); }},
      {"the root under the other root", [&] { r.SetParent(&o, false); }},
      {"the other root mirrored", [&] { o.SetLocalScale({-1, 2, 1}); }},
      {"the body a root", [&] { b.SetParent(nullptr, false); }},
      {"the body moved as a root", [&] { b.SetLocalPosition({1, 1, 1}); }},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int twice = 0; twice < 2; ++twice)  // the second answer is the kept one
      for (const Transform* at : {&h, &w}) {
        SCOPED_TRACE(at->GetGameObject().GetName());
        const Read kept = read(*at);
        const Read made = fresh(*at);
        ExpectSameBits(kept.point, made.point);
        ExpectSameBits(kept.position, made.position);
        ExpectSameBits(kept.inverse, made.inverse);
      }
  }
  DestroyImmediate(*other);
  DestroyImmediate(*body);
}

}  // namespace
}  // namespace quillmoor::engine::testing
