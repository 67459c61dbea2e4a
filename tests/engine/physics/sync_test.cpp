// A sync pushes to Box2D only the bodies and colliders whose transform chain changed since their last
// sync. After every kind of chain change, the world such a sync leaves must be, bit for bit, the world
// a sync that visits every body and collider leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/detail/physics_internal.h"
#include "physics_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using physics_detail::Access;

// Stores each float as its raw 32 bits, so the vectors compare exactly: 0.0f and -0.0f count as
// different although == calls them equal, and a NaN matches a NaN with the same bits. 1.0f, for
// example, is stored as 0x3F800000.
void Add(std::vector<std::uint32_t>& bits, std::initializer_list<float> values) {
  for (const float value : values) bits.push_back(std::bit_cast<std::uint32_t>(value));
}

// The pose of every body, and per fixture its boxes (its own and the broad phase's) and its shape.
std::vector<std::uint32_t> WorldBits(const std::vector<const Collider2D*>& colliders,
                                     const std::vector<const Rigidbody2D*>& bodies) {
  std::vector<std::uint32_t> bits;
  // Bodies are read on their own as well as through colliders, because Rider has a body but no
  // collider and would otherwise not be compared.
  for (const Rigidbody2D* rigidbody : bodies) {
    const b2Body* body = Access::BodyOf(*rigidbody);
    Add(bits, {body->GetPosition().x, body->GetPosition().y, body->GetAngle()});
  }
  for (const Collider2D* collider : colliders) {
    // The flag is written before the skip, so a collider that is in the world after one sync but
    // not after the other makes the vectors differ.
    bits.push_back(collider->IsInWorld() ? 1u : 0u);
    if (!collider->IsInWorld()) continue;
    const b2Body* body = Access::BodyOf(*collider);
    const b2Transform& pose = body->GetTransform();
    // The angle is kept beside its sine and cosine because Box2D does not wrap it: zero and a full
    // turn give nearly the same rotation but different angles.
    Add(bits, {pose.p.x, pose.p.y, pose.q.s, pose.q.c, body->GetAngle()});
    const b2BroadPhase& broadPhase = body->GetWorld()->GetContactManager().m_broadPhase;
    for (const b2Fixture* fixture : Access::FixturesOf(*collider)) {
      // b2Fixture hands out a proxy's box but not its id. The box is the first member of
      // b2FixtureProxy, so its address is also the proxy's, and the cast reaches proxyId; the line
      // depends on that member order. Child 0 is enough here, since circles and convex polygons
      // have one child each.
      const auto& proxy = *reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(0));
      // The fat box is the tight one enlarged by a margin, and Box2D replaces it only when a move
      // calls for it. It therefore depends on earlier moves as well as on the final pose.
      const b2AABB& fat = broadPhase.GetFatAABB(proxy.proxyId);
      Add(bits, {proxy.aabb.lowerBound.x, proxy.aabb.lowerBound.y, proxy.aabb.upperBound.x, proxy.aabb.upperBound.y,
                 fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y});
      const b2Shape* shape = fixture->GetShape();
      bits.push_back(static_cast<std::uint32_t>(shape->GetType()));
      // Vertices and radii are in the body's own space, so a shape left at an old size or scale
      // shows up here even when the pose agrees.
      if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < polygon->m_count; ++i) Add(bits, {polygon->m_vertices[i].x, polygon->m_vertices[i].y});
      } else if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        Add(bits, {circle->m_p.x, circle->m_p.y, circle->m_radius});
      }
    }
  }
  return bits;
}

// Colliders joined in an order that breaks up runs of siblings, at several depths, on their own static
// bodies and on a kinematic and a dynamic body; each change is followed by a sync and compared.
TEST_F(PhysicsTest, SyncOfWhatMovedLeavesTheWorldASyncOfEverythingLeaves) {
  // Gravity matters to the rows that call Frame, where the world is stepped and Faller drops.
  PhysicsWorld::SetGravity({0, -10});
  const auto object = [](const char* name, GameObject* parent, Vector2 local) {
    auto made = GameObject::Create(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    made->GetTransform().SetLocalPosition({local.x, local.y, 0});
    return made;
  };
  const auto circle = [](GameObject& on) {
    auto collider = on.AddComponent<CircleCollider2D>();
    collider->SetRadius(0.5f);
    return collider;
  };
  auto root = object("Root", nullptr, {0, 0});
  auto middle = object("Middle", root.get(), {1, 2});
  auto other = object("Other", nullptr, {30, 0});
  // Positions are local: Middle stands at (1, 2) under Root, so Leaf starts at (1.5, 2) in the
  // world, and a change to Root or Middle must reach it though its own transform is untouched.
  auto leaf = object("Leaf", middle.get(), {0.5f, 0});
  leaf->AddComponent<BoxCollider2D>()->SetSize({1, 2});
  auto stranger = object("Stranger", other.get(), {0, 1});
  // This collider is added between Leaf's and Twin's, which share Middle as parent, so Middle's
  // children do not follow one another in joining order.
  circle(*stranger);
  auto twin = object("Twin", middle.get(), {-2, 0});
  auto twinCollider = circle(*twin);
  auto hull = object("Hull", middle.get(), {0, -3});
  auto hullCollider = hull->AddComponent<PolygonCollider2D>();
  hullCollider->SetPoints(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}});
  hullCollider->SetOffset({0.25f, 0});
  auto lone = object("Lone", nullptr, {-10, 5});
  lone->AddComponent<BoxCollider2D>();
  auto carrier = object("Carrier", root.get(), {5, 0});
  auto carrierBody = carrier->AddComponent<Rigidbody2D>();
  carrierBody->SetBodyType(RigidbodyType2D::Kinematic);
  auto cargo = object("Cargo", carrier.get(), {0, 1});
  // Cargo has a collider but no body of its own; it rides on Carrier's, so a move of Carrier has
  // to carry its fixture along.
  circle(*cargo);
  // Only D4, the end of this chain, gets a collider at first. A move of D2 has to be noticed two
  // links further down, through D3, which has no collider either.
  auto d1 = object("D1", other.get(), {0, -5});
  auto d2 = object("D2", d1.get(), {1, 0});
  auto d3 = object("D3", d2.get(), {1, 0});
  auto d4 = object("D4", d3.get(), {1, 0});
  circle(*d4);
  auto faller = object("Faller", nullptr, {-20, 10});
  auto fallerBody = faller->AddComponent<Rigidbody2D>();
  // The returned pointer is dropped at once; the colliders lambda below finds this object again as
  // Faller's first child, so Faller must keep it as child 0.
  circle(*object("FallerShape", faller.get(), {0, 0}));
  // Siblings joined one after another, as a ground's chunks are, with a sibling that has no collider.
  auto stage = object("Stage", nullptr, {40, 0});
  auto ground = object("Ground", stage.get(), {0, -2});
  std::vector<std::shared_ptr<GameObject>> chunks;
  for (int k = 0; k < 4; ++k) {
    // With a spacing of 2 and a width of 2 the boxes lie edge to edge, at local x 0, 2, 4 and 6.
    chunks.push_back(object("Chunk", ground.get(), {2.0f * k, 0}));
    chunks.back()->AddComponent<BoxCollider2D>()->SetSize({2, 1});
  }
  auto marker = object("Marker", ground.get(), {0, 3});
  auto shelf = object("Shelf", nullptr, {60, 0});
  auto rider = object("Rider", nullptr, {50, 5});
  // Rider gets a body and no collider, and RiderTwin's body is added right after it, so the two
  // are neighbours for the rows that move one and not the other.
  auto riderBody = rider->AddComponent<Rigidbody2D>();
  riderBody->SetBodyType(RigidbodyType2D::Kinematic);
  auto riderTwin = object("RiderTwin", nullptr, {55, 5});
  auto riderTwinBody = riderTwin->AddComponent<Rigidbody2D>();
  riderTwinBody->SetBodyType(RigidbodyType2D::Kinematic);
  circle(*riderTwin);
  // Stays null until the row in which a collider joins fills it; the colliders lambda skips it up
  // to then.
  std::shared_ptr<GameObject> late;

  // Gathers the list afresh on each call, because rows destroy a chunk and create Late. The raw
  // pointers are good only until the next change, and the fixed order lets two snapshots taken
  // after the same change be compared entry by entry.
  const auto colliders = [&] {
    std::vector<const Collider2D*> all;
    for (GameObject* at : {leaf.get(), stranger.get(), twin.get(), hull.get(), lone.get(), cargo.get(), d4.get(),
                           late.get()})
      if (at != nullptr) all.push_back(at->GetComponent<Collider2D>().get());
    all.push_back(faller->GetTransform().GetChild(0).GetGameObject().GetComponent<Collider2D>().get());
    for (const auto& chunk : chunks)
      if (chunk != nullptr) all.push_back(chunk->GetComponent<Collider2D>().get());
    all.push_back(riderTwin->GetComponent<Collider2D>().get());
    return all;
  };
  const std::vector<const Rigidbody2D*> bodies{carrierBody.get(), fallerBody.get(), riderBody.get(),
                                               riderTwinBody.get()};

  // The rows build on each other: each starts from the world the previous one left, so their order
  // is part of the test. The row where the old root moves, for instance, needs Middle to have been
  // moved under Other just before.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"nothing", [] {}},
      {"a place set again to the same bits", [&] { middle->GetTransform().SetLocalPosition({1, 2, 0}); }},
      {"a leaf moves", [&] { leaf->GetTransform().SetLocalPosition({0.75f, 0.25f, 0}); }},
      {"the parent of siblings moves", [&] { middle->GetTransform().SetLocalPosition({1.5f, 2, 0}); }},
      {"the top of the chain turns", [&] { root->GetTransform().SetRotation(30); }},
      {"a parent is scaled", [&] { middle->GetTransform().SetLocalScale({2, 1, 1}); }},
      {"a sibling turns alone", [&] { twin->GetTransform().SetLocalRotation(45); }},
      {"another root moves", [&] { other->GetTransform().SetPosition({31, 0, 0}); }},
      {"a deep link moves", [&] { d2->GetTransform().SetLocalPosition({1, 0.5f, 0}); }},
      {"a parent moves to another root", [&] { middle->GetTransform().SetParent(&other->GetTransform(), true); }},
      {"the root it left moves", [&] { root->GetTransform().SetPosition({0, 4, 0}); }},
      {"its new root moves", [&] { other->GetTransform().SetPosition({33, 1, 0}); }},
      {"a body moves by its transform", [&] { carrier->GetTransform().SetLocalPosition({6, 0, 0}); }},
      {"a body on its own moves, the next in the list not", [&] { rider->GetTransform().SetPosition({51, 5, 0}); }},
      {"a body changes type, then the body after it in the list moves",
       [&] {
         riderBody->SetBodyType(RigidbodyType2D::Static);
         // Syncing here settles the type change on its own, so the compared sync has only
         // RiderTwin's move to find, next to a body whose type has just changed.
         PhysicsWorld::SyncTransforms();
         riderTwin->GetTransform().SetPosition({56, 5, 0});
       }},
      {"one of the siblings in a row moves", [&] { chunks[2]->GetTransform().SetLocalPosition({4, 0.5f, 0}); }},
      {"the siblings' parent turns", [&] { ground->GetTransform().SetLocalRotation(5); }},
      {"the siblings' grandparent moves", [&] { stage->GetTransform().SetPosition({41, 0, 0}); }},
      {"a sibling without a collider moves", [&] { marker->GetTransform().SetLocalPosition({1, 3, 0}); }},
      {"a sibling moves twice between syncs",
       [&] {
         chunks[1]->GetTransform().SetLocalPosition({2, 1, 0});
         // The first move, to y 1, is pushed by this sync; the compared one must still see the
         // second, to y -1, as new.
         PhysicsWorld::SyncTransforms();
         chunks[1]->GetTransform().SetLocalPosition({2, -1, 0});
       }},
      {"a sibling moves to another root, which then moves",
       [&] {
         chunks[3]->GetTransform().SetParent(&shelf->GetTransform(), true);
         // The change of parent is synced by itself first, so the compared sync must find
         // chunks[3] through its new parent, Shelf, and no longer through Ground.
         PhysicsWorld::SyncTransforms();
         shelf->GetTransform().SetPosition({61, 0, 0});
       }},
      {"the parent it left moves", [&] { ground->GetTransform().SetLocalPosition({0, -3, 0}); }},
      {"a sibling is taken out of its parent, then moves alone",
       [&] {
         chunks[0]->GetTransform().SetParent(nullptr, true);
         // From here chunks[0] is a root with no siblings from the row, and its own move is the
         // only thing left for the compared sync.
         PhysicsWorld::SyncTransforms();
         chunks[0]->GetTransform().SetPosition({38, -1, 0});
       }},
      {"its old parent moves", [&] { ground->GetTransform().SetLocalPosition({0, -4, 0}); }},
      {"a sibling in the middle of the row is destroyed, then the row moves",
       [&] {
         DestroyImmediate(*chunks[1]);
         // The slot is set to null instead of being erased, so chunks[2] in the next row still
         // means the same object, and the colliders lambda passes over the gap.
         chunks[1] = nullptr;
         PhysicsWorld::SyncTransforms();
         ground->GetTransform().SetLocalPosition({0, -5, 0});
       }},
      {"a sibling's object is switched off and on as the row moves",
       [&] {
         chunks[2]->SetActive(false);
         // Ground moves to y -6 and is synced while chunks[2] is off, then to y -7 after it is on
         // again. The chunk has to come back at the place of the last move, having missed the one
         // between.
         PhysicsWorld::SyncTransforms();
         ground->GetTransform().SetLocalPosition({0, -6, 0});
         PhysicsWorld::SyncTransforms();
         chunks[2]->SetActive(true);
         ground->GetTransform().SetLocalPosition({0, -7, 0});
       }},
      {"a collider leaves, its parent moves, it comes back",
       [&] {
         twinCollider->SetEnabled(false);
         PhysicsWorld::SyncTransforms();
         // Middle moves while Twin's collider is out of the world, and no sync follows until it is
         // enabled again. The pose Twin had when it left is therefore out of date when it returns.
         middle->GetTransform().SetLocalPosition({0, 3, 0});
         twinCollider->SetEnabled(true);
       }},
      {"a collider joins as its chain moves",
       [&] {
         late = object("Late", d3.get(), {0, 1});
         circle(*late);
         // Late joins under D3 before D1 moves from y -5 to y -6, with no sync between. A pose
         // taken at the moment of joining would be 1 too high.
         d1->GetTransform().SetLocalPosition({0, -6, 0});
       }},
      {"a leaf moved and read, then put back to the same bits",
       [&] {
         leaf->GetTransform().SetLocalPosition({3, 3, 0});
         PhysicsWorld::SyncTransforms();
         // These are the values set in the row where a leaf moves, so the transform ends with bits
         // it has had before. The body was synced to (3, 3) meanwhile, so comparing with the older
         // place alone would miss that it must move back.
         leaf->GetTransform().SetLocalPosition({0.75f, 0.25f, 0});
       }},
      {"a step moves the falling body", [] { Frame(); }},
      {"a step after a move of a body's parent-free transform",
       [&] {
         // The new place is set without a sync of its own, so the step itself has to pick it up
         // before Faller falls on from there.
         faller->GetTransform().SetPosition({-20, 12, 0});
         Frame();
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    PhysicsWorld::SyncTransforms();
    const std::vector<std::uint32_t> synced = WorldBits(colliders(), bodies);
    // The order matters: the snapshot above holds what the sync of changes left, and only then are
    // the syncs forgotten and everything visited. A body the first sync missed is moved by the
    // second, and the two snapshots differ. The full sync also gives the next row a correct start.
    Access::ForgetSyncs();
    PhysicsWorld::SyncTransforms();
    EXPECT_EQ(synced, WorldBits(colliders(), bodies));
  }
}

// The order a sync moves bodies in decides the broad phase's tree: moves made in an order other than
// the joining order, with joins, leaves and steps between, must leave the tree, its proxies' boxes and
// the change log as a sync that walks every collider leaves them.
TEST_F(PhysicsTest, SyncOfWhatMovedMovesBodiesInTheWalksOrder) {
  // Box2D's Query calls this for each leaf its box overlaps, and returning true keeps the walk
  // going. The ids are recorded in the order of the descent, so two trees holding the same boxes
  // in different branches can be told apart.
  struct TreeWalk {
    std::vector<std::int32_t> visited;
    bool QueryCallback(std::int32_t proxy) {
      visited.push_back(proxy);
      return true;
    }
  };
  // Plays one fixed script of rounds and returns everything observed after each. The flag decides
  // only whether syncs are forgotten before a round's sync, so any difference between the two
  // results comes from how the sync chose and ordered its work.
  const auto run = [](bool walkEverything) {
    // Proxy ids and tree shape depend on what was added earlier, so both runs have to begin from
    // the same state.
    PhysicsWorld::Reset();
    SceneManager::Reset();
    PhysicsWorld::SetGravity({0, -10});
    std::vector<std::uint32_t> bits;
    std::vector<std::shared_ptr<GameObject>> roots;
    const auto box = [&](const char* name, Transform* parent, Vector2 at) {
      auto object = GameObject::Create(name, parent);
      object->GetTransform().SetLocalPosition({at.x, at.y, 0});
      object->AddComponent<BoxCollider2D>()->SetSize({1, 1});
      // Only boxes without a parent are listed: indices 0 to 5 are the first row, 6 is Faller and
      // 7 will be Late. The carried boxes are moved through Carrier alone.
      if (parent == nullptr) roots.push_back(object);
      return object;
    };
    for (int k = 0; k < 6; ++k) box("Box", nullptr, {3.0f * k, 0});
    auto carrier = GameObject::Create("Carrier");
    carrier->GetTransform().SetPosition({0, 10, 0});
    for (int k = 0; k < 3; ++k) box("Carried", &carrier->GetTransform(), {2.0f * k, 0});
    auto faller = box("Faller", nullptr, {-6, 4});
    faller->AddComponent<Rigidbody2D>();
    const auto moveTo = [&](std::size_t root, Vector2 at) { roots[root]->GetTransform().SetPosition({at.x, at.y, 0}); };
    // The moves of a round, then a sync, or a step that syncs first.
    const struct {
      std::function<void()> moves;
      bool step;
    } rounds[] = {
        {[&] {
           // Counts down from 5 to 0, the reverse of the joining order. The test comes before the
           // decrement, so the unsigned k is 0 in the last pass and never used below it. Box 5
           // goes to (-5, 15) and box 0 to (5, 0).
           for (std::size_t k = 6; k-- > 0;)
             moveTo(k, {5.0f - 2.0f * static_cast<float>(k), 3.0f * static_cast<float>(k)});
         },
         false},
        {[&] {
           moveTo(4, {-8, -3});
           carrier->GetTransform().SetPosition({4, -2, 0});
           moveTo(1, {9, 9});
         },
         false},
        {[&] {
           // The pointer stays in roots after the object is destroyed, so the later indices do not
           // shift; no later round uses index 2.
           DestroyImmediate(*roots[2]);
           moveTo(5, {1, 1});
           moveTo(0, {-1, 6});
         },
         false},
        {[&] {
           box("Late", nullptr, {20, 0});
           moveTo(4, {12, 2});
           // The last entry is Late, which the box call above has just appended, so it joins and
           // moves within one round.
           moveTo(roots.size() - 1, {-3, -3});
           moveTo(3, {0, -9});
         },
         false},
        {[&] {
           moveTo(3, {6, 6});
           // Leaves and joins again with no sync between, after box 3 has moved and before boxes 1
           // and 0 do, so the joining order changes in the middle of a round.
           roots[1]->GetComponent<Collider2D>()->SetEnabled(false);
           roots[1]->GetComponent<Collider2D>()->SetEnabled(true);
           moveTo(1, {-12, 0});
           moveTo(0, {14, -4});
         },
         false},
        {[&] {
           moveTo(5, {-4, 8});
           carrier->GetTransform().SetRotation(40);
         },
         true},
    };
    for (const auto& round : rounds) {
      // Read before the moves, so the difference and the ChangedAround answers below cover this
      // round alone.
      const std::uint64_t count = PhysicsWorld::ChangeCount();
      round.moves();
      // Must come after the moves and before the sync or step, so that this round's sync is the
      // one that walks everything.
      if (walkEverything) Access::ForgetSyncs();
      if (round.step)
        Frame();
      else
        PhysicsWorld::SyncTransforms();
      // Any collider in the world would lead to the shared broad phase; box 0 is used because no
      // round destroys or disables it.
      const b2BroadPhase& broadPhase =
          Access::BodyOf(*roots[0]->GetComponent<Collider2D>())->GetWorld()->GetContactManager().m_broadPhase;
      TreeWalk walk;
      b2AABB everywhere;
      // Far larger than the scene, so the query overlaps every proxy and the walk covers the whole
      // tree.
      everywhere.lowerBound.Set(-1e6f, -1e6f);
      everywhere.upperBound.Set(1e6f, 1e6f);
      broadPhase.Query(&walk, everywhere);
      for (const std::int32_t proxy : walk.visited) {
        bits.push_back(static_cast<std::uint32_t>(proxy));
        const b2AABB& fat = broadPhase.GetFatAABB(proxy);
        Add(bits, {fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y});
      }
      bits.push_back(static_cast<std::uint32_t>(broadPhase.GetTreeHeight()));
      bits.push_back(static_cast<std::uint32_t>(broadPhase.GetTreeBalance()));
      // The difference is stored, not the count itself, so the comparison does not depend on where
      // a run's count began.
      bits.push_back(static_cast<std::uint32_t>(PhysicsWorld::ChangeCount() - count));
      for (int column = -12; column <= 12; ++column) {
        // The midpoint of a strip 2 wide: columns -12 to 12 ask at x -23 to 25. The zero extent
        // makes it a question about a single point.
        const Vector2 middle{2.0f * static_cast<float>(column) + 1.0f, 0.0f};
        bits.push_back(PhysicsWorld::ChangedAround(count, middle, {0, 0}) ? 1u : 0u);
      }
    }
    return bits;
  };
  const std::vector<std::uint32_t> walked = run(true);
  EXPECT_EQ(run(false), walked);
}

// The comparison above rests on ForgetSyncs: the sync after it visits every collider, moved or not,
// and puts a body moved behind the world's back where its transform says.
TEST_F(PhysicsTest, ASyncAfterForgettingVisitsEveryCollider) {
  auto ground = GameObject::Create("Ground");
  std::vector<std::shared_ptr<BoxCollider2D>> chunks;
  for (int k = 0; k < 3; ++k) {
    auto chunk = GameObject::Create("Chunk", &ground->GetTransform());
    chunk->GetTransform().SetLocalPosition({2.0f * k, 0, 0});
    chunks.push_back(chunk->AddComponent<BoxCollider2D>());
  }
  PhysicsWorld::SyncTransforms();
  chunks[0]->GetTransform().SetLocalPosition({0, 1, 0});
  PhysicsWorld::SyncTransforms();
  b2Body* moved = Access::BodyOf(*chunks[1]);
  // Moves the body directly in Box2D and leaves its transform alone, so nothing in the transform
  // chain tells a sync of changes to visit it.
  moved->SetTransform(b2Vec2(9, 9), 0);
  Access::ForgetSyncs();
  PhysicsWorld::SyncTransforms();
  // Chunk 1 has local x 2.0 * 1 under a parent that was never moved, and 2 is exact in a float, so
  // plain equality will do.
  EXPECT_EQ(moved->GetPosition().x, 2.0f);
  EXPECT_EQ(moved->GetPosition().y, 0.0f);
}

// A sync that moves a body counts the move as one change whose box holds every piece's box before and
// after (a reshape on the way included): a strip is changed exactly when it meets that box.
TEST_F(PhysicsTest, ASyncedMoveCountsOneChangeOverThePiecesBeforeAndAfter) {
  const auto withEdge = [](const char* name, Vector2 at) {
    auto edge = Make<EdgeCollider2D>(name, at);
    // Its segments run over several strips, so each segment's box counts.
    edge->SetPoints(std::vector<Vector2>{{-1, 0}, {1, 1}, {3, 0}, {5, 1}, {7, 0}});
    return edge;
  };
  const struct {
    const char* what;
    // Makes the colliders, returns them and the change to sync.
    std::function<std::pair<std::vector<const Collider2D*>, std::function<void()>>()> make;
  } cases[] = {
      {"a box on its own body",
       [] {
         auto box = Box("Box", {0, 0}, {1, 1});
         // The function holds the shared pointer by value, which keeps the collider alive after
         // this factory returns; the raw pointer beside it relies on that.
         return std::pair{std::vector<const Collider2D*>{box.get()}, std::function<void()>([box] {
                            box->GetTransform().SetPosition({9, 0.5f, 0});
                          })};
       }},
      {"a turned line of segments, a piece each",
       [&] {
         auto edge = withEdge("Edge", {-10, 0});
         return std::pair{std::vector<const Collider2D*>{edge.get()}, std::function<void()>([edge] {
                            edge->GetTransform().SetPositionAndRotation({-4, 1, 0}, 10);
                          })};
       }},
      {"a kinematic body with two colliders",
       [] {
         auto carrier = Make<Rigidbody2D>("Carrier", {4, 0});
         carrier->SetBodyType(RigidbodyType2D::Kinematic);
         auto& transform = carrier->GetTransform();
         auto left = GameObject::Create("Left", &transform)->AddComponent<CircleCollider2D>();
         left->GetTransform().SetLocalPosition({-1, 0, 0});
         auto right = GameObject::Create("Right", &transform)->AddComponent<BoxCollider2D>();
         right->GetTransform().SetLocalPosition({1.5f, 0, 0});
         return std::pair{std::vector<const Collider2D*>{left.get(), right.get()},
                          std::function<void()>([carrier] { carrier->GetTransform().SetPosition({-6, 1, 0}); })};
       }},
      {"a box scaled as it moves (made again)",
       [] {
         auto box = Box("Scaled", {2, 0}, {1, 1});
         return std::pair{std::vector<const Collider2D*>{box.get()}, std::function<void()>([box] {
                            // Move and scale fall before the same sync, so replacing the shape and
                            // moving it must still add up to one change.
                            box->GetTransform().SetPosition({7, 0, 0});
                            box->GetTransform().SetLocalScale({3, 1, 1});
                          })};
       }},
  };
  // Widens lo and hi without resetting them, so a call before the change and one after it leave
  // the span of both places together.
  const auto spanX = [](const std::vector<const Collider2D*>& colliders, float& lo, float& hi) {
    for (const Collider2D* collider : colliders)
      for (const b2Fixture* fixture : Access::FixturesOf(*collider))
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
          // A line of segments has one box per child, so reading child 0 alone would give too
          // short a span.
          lo = std::min(lo, fixture->GetAABB(child).lowerBound.x);
          hi = std::max(hi, fixture->GetAABB(child).upperBound.x);
        }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld::Reset();
    SceneManager::Reset();
    auto [colliders, change] = c.make();
    const std::uint64_t count = PhysicsWorld::ChangeCount();
    // Starts as an empty span, lo at the largest float and hi at its negative, so the first box
    // read sets both ends.
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    spanX(colliders, lo, hi);
    change();
    PhysicsWorld::SyncTransforms();
    spanX(colliders, lo, hi);
    EXPECT_EQ(PhysicsWorld::ChangeCount(), count + 1);
    // Floor is needed left of zero, where a cast alone would round towards it. A span from -0.5 to
    // 9.5 gives strips -1 to 4, and strip 2 counts as changed even if no piece was ever there,
    // since one box covers both places.
    const auto first = static_cast<int>(std::floor(lo / 2.0f)), last = static_cast<int>(std::floor(hi / 2.0f));
    for (int column = -12; column <= 12; ++column) {
      SCOPED_TRACE(column);
      // The middle of a 2 m strip: the asked box stays inside it.
      const Vector2 middle{2.0f * static_cast<float>(column) + 1.0f, 0.0f};
      // Checks both ways: strips inside the span must report a change, and those outside must not.
      EXPECT_EQ(PhysicsWorld::ChangedAround(count, middle, {0, 0}), column >= first && column <= last);
    }
  }
}

}  // namespace
}  // namespace quillmoor::engine::testing
