#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <emmintrin.h>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/contact_receivers.h"
#include "engine/physics/detail/convex_shape.h"
#include "engine/physics/detail/physics_internal.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

using physics_detail::Access;
using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::PoseAt;
using physics_detail::ToB2;

namespace {

constexpr float kUnlimitedDistance = 1.0e6f;
constexpr float kPositionTolerance = 1.0e-6f;
constexpr float kAngleTolerance = 1.0e-4f;  // degrees
// A few float roundings, relative to the magnitude rounded.
constexpr float kRounding = 8.0f * std::numeric_limits<float>::epsilon();

// Collider pair by instance ids, lower first.
using PairKey = std::pair<int, int>;

struct PendingPair {
  Handle<Collider2D> a;  // lower instance id
  Handle<Collider2D> b;
  bool trigger = false;
  bool began = false;
  std::vector<ContactPoint2D> contacts;  // normal from a toward b
  Vector2 relative_velocity;             // b minus a
};

struct Contacts;

class Filter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class Listener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  static void Record(b2Contact* contact, bool begin);
};

struct WorldState {
  std::unique_ptr<b2World> world;
  Filter filter;
  Listener listener;
  std::vector<Collider2D*> colliders;  // in joining order
  std::vector<Rigidbody2D*> bodies;
  std::vector<Rigidbody2D*> write_back;  // Step's list, kept to reuse its buffer
  // Per collider / body (same order): its transform, which a component keeps for life, and the
  // transform chain stamp at its last sync, 0 = never. Read together by every sync.
  struct Synced {
    const Transform* transform = nullptr;
    std::uint64_t stamp = 0;
  };
  std::vector<Synced> collider_stamps;
  std::vector<Synced> body_stamps;
  // The colliders by layer, for layer-limited queries: sorted again after a collider joins or
  // leaves, or any object's layer changes (LayerChanges() moves on).
  std::vector<Collider2D*> on_layer[PhysicsWorld::kLayerCount];
  bool layers_sorted = false;
  std::uint64_t sorted_at = 0;
  std::uint64_t sorts = 0;  // how many times they were sorted
  // The same per layer with each collider's fixtures as the leaves they are in the tree, flat, for the
  // layer-limited overlaps (which read nothing else of them): made again at the first ask after the
  // lists above are sorted again or any collider's fixture list or body changes (fixture_lists moves
  // on). A leaf keeps its proxy while its fixture lives (bodies here are never disabled).
  enum class LeafKind : std::int32_t { kInTree, kOutOfTree, kChain };
  struct LayerLeaf {
    std::int32_t proxy = 0;
    LeafKind kind = LeafKind::kInTree;
    const b2Fixture* fixture = nullptr;
  };
  struct LayerCollider {
    Collider2D* collider = nullptr;
    const Rigidbody2D* rigidbody = nullptr;
    const LayerLeaf* first = nullptr;  // its leaves, [first, end)
    const LayerLeaf* end = nullptr;
  };
  struct FlatLayer {
    std::vector<LayerCollider> colliders;
    std::vector<LayerLeaf> leaves;
    std::uint64_t sorts = 0, fixture_lists = 0;  // made at
  };
  FlatLayer flat_layers[PhysicsWorld::kLayerCount];
  std::uint64_t fixture_lists = 1;
  // Transform::LastStamp() at the last full sync; 0 forces the next one to look at everything.
  std::uint64_t synced_stamp = 0;
  std::uint32_t matrix[PhysicsWorld::kLayerCount];
  bool auto_sync = true;
  int velocity_iterations = 8;
  int position_iterations = 3;
  int hook = -1;
  bool stepping = false;

  // Shape changes by the columns of the world they touched: per column (X cut in kChangeColumnWidth
  // strips, folded onto kChangeColumns slots), the change count after the last change there. Two strips
  // on one slot, or a change that touched everything, only make a caller look again.
  static constexpr std::size_t kChangeColumns = 1024;
  static constexpr float kChangeColumnWidth = 2.0f;
  std::uint64_t column_changes[kChangeColumns] = {};
  std::uint64_t everything_changed = 0;
  std::uint64_t change_count = 0;
  bool change_log_on = false;  // from the first ChangeCount on: until someone reads it, nothing is logged
  std::uint64_t change_layers = 0;  // LayerChanges() when last looked at
  int change_depth = 0;             // open ChangeScopes
  bool change_open = false;
  // The X span the open scopes touched so far: the log keeps strips of X only.
  float change_lo = 0.0f;
  float change_hi = 0.0f;
  std::vector<std::uint8_t> awake_before;  // Step's list, kept to reuse its buffer

  // Colliders with a path change whose fixtures are not made yet, in joining order (see
  // Collider2D::pending_); joins counts the colliders that joined, for that order.
  std::vector<Collider2D*> pending_paths;
  // A box holding every pending change's world box, so a read far from all of them looks at none. Made
  // again at the next read after a change joins or grows, or a chunk holding one moves (a change waits
  // only on a collider's own static body, which nothing but a sync moves); one made or dropped leaves
  // it a box around the rest.
  b2AABB pending_union;
  bool pending_union_kept = false;
  std::uint64_t joins = 0;
  std::vector<b2AABB> reaches;  // Step's list, kept to reuse its buffer
  struct Sleeper {
    b2AABB reach;  // as an awake body's, once something awake may wake it
    b2AABB boxes;  // its fixtures' leaves together
  };
  std::vector<Sleeper> sleepers;  // Step's list too
  // Per entry of `bodies`: its b2Body and its fixtures' broad-phase proxies (`body_proxies` from
  // `first`), as they were when fixture_lists stood at `body_leaves_at`. A proxy lives as long as its
  // fixture, and every fixture made or destroyed and every body joining or leaving moves
  // fixture_lists, so the reach before each step reads the leaves without walking every body's
  // fixtures and shapes, each a cold load.
  struct BodyLeaves {
    b2Body* body;
    std::uint32_t first, count;
  };
  std::vector<BodyLeaves> body_leaves;
  std::vector<std::int32_t> body_proxies;
  std::uint64_t body_leaves_at = 0;
  std::vector<b2AABB> dynamic_boxes;  // Step's list, kept to reuse its buffer
  std::vector<std::uint64_t> dynamic_proxies;  // Step's bits by proxy id, all clear between steps
  bool drop_static_moves = true;
  // Contacts were flagged for filtering since the last step: the next one must run whole.
  bool refilter_pending = false;

  std::map<PairKey, int> touching;  // fixture contacts per collider pair
  std::set<PairKey> reported;       // pairs told as entered
  std::vector<PairKey> pending_order;
  std::map<PairKey, PendingPair> pending;
  std::vector<std::pair<std::type_index, physics_detail::ContactAdapter>> adapters;

  WorldState() { ResetWorld(); }

  void ResetWorld() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    world->SetContactFilter(&filter);
    world->SetContactListener(&listener);
    for (auto& row : matrix) row = 0xFFFFFFFFu;
    auto_sync = true;
    velocity_iterations = 8;
    position_iterations = 3;
    drop_static_moves = true;
    touching.clear();
    reported.clear();
    pending_order.clear();
    pending.clear();
  }
};

WorldState* g_state = nullptr;

[[gnu::noinline]] WorldState& MakeState() {
  static WorldState state;
  g_state = &state;
  return state;
}

// Read on every query, sync and rebuild: a pointer test, the set-up out of line.
inline WorldState& State() { return g_state != nullptr ? *g_state : MakeState(); }

// --- the broad phase's move buffer ---

// Box2D keeps these private; an explicit instantiation may name a private member, and hands out
// its pointer through a friend function of the tag.
template <class Tag, typename Tag::Type kMember>
struct ExposeMember {
  friend typename Tag::Type Exposed(Tag) { return kMember; }
};
// A tag for one private member of a Box2D class, and the instantiation that hands it out.
#define QM_EXPOSE_BOX2D(Tag, MemberType, member) \
  struct Tag {                                  \
    using Type = MemberType;                    \
    friend Type Exposed(Tag);                   \
  };                                            \
  template struct ExposeMember<Tag, &member>
QM_EXPOSE_BOX2D(MoveBufferOf, std::int32_t* b2BroadPhase::*, b2BroadPhase::m_moveBuffer);
QM_EXPOSE_BOX2D(MoveCountOf, std::int32_t b2BroadPhase::*, b2BroadPhase::m_moveCount);
QM_EXPOSE_BOX2D(TreeOf, b2DynamicTree b2BroadPhase::*, b2BroadPhase::m_tree);
QM_EXPOSE_BOX2D(ProxiesOf, b2FixtureProxy* b2Fixture::*, b2Fixture::m_proxies);
QM_EXPOSE_BOX2D(ProxyCountOf, std::int32_t b2Fixture::*, b2Fixture::m_proxyCount);
QM_EXPOSE_BOX2D(BodyTransformOf, b2Transform b2Body::*, b2Body::m_xf);
QM_EXPOSE_BOX2D(BodySweepOf, b2Sweep b2Body::*, b2Body::m_sweep);
QM_EXPOSE_BOX2D(NewContactsOf, bool b2World::*, b2World::m_newContacts);
QM_EXPOSE_BOX2D(InvDt0Of, float b2World::*, b2World::m_inv_dt0);
QM_EXPOSE_BOX2D(StepCompleteOf, bool b2World::*, b2World::m_stepComplete);
QM_EXPOSE_BOX2D(TreeNodesOf, b2TreeNode* b2DynamicTree::*, b2DynamicTree::m_nodes);
QM_EXPOSE_BOX2D(TreeRootOf, std::int32_t b2DynamicTree::*, b2DynamicTree::m_root);
QM_EXPOSE_BOX2D(RemoveLeafOf, void (b2DynamicTree::*)(std::int32_t), b2DynamicTree::RemoveLeaf);
QM_EXPOSE_BOX2D(InsertLeafOf, void (b2DynamicTree::*)(std::int32_t), b2DynamicTree::InsertLeaf);
QM_EXPOSE_BOX2D(BufferMoveOf, void (b2BroadPhase::*)(std::int32_t), b2BroadPhase::BufferMove);
#undef QM_EXPOSE_BOX2D

// A step queries the tree around every proxy that moved, and keeps a pair only where one of its two
// bodies is dynamic. Here nearly every collider is a static one moved by its transform, and nearly
// every such query finds only static neighbours. A moved proxy whose body is not dynamic and whose fat
// box meets no dynamic body's leaves the buffer before the step, its moved flag cleared as the step
// would: its own query kept nothing, and any other query that meets it now keeps its pair only where
// that pair's other side is dynamic, which no dynamic leaf's box allows. The pairs kept, and their
// order, stay the same.
// The dynamic bodies and their proxies are read from the kept leaves of the rigidbodies' bodies (the
// caller keeps them up to date), not from the world's list, which holds every collider's static body
// too (only a body of a Rigidbody2D can be dynamic), and a moved proxy is told dynamic by its bit
// instead of through its fixture and body. A body switched off has no proxies: none of its leaves count.
void DropStaticMoves(WorldState& state) {
  b2World& world = *state.world;
  std::vector<b2AABB>& dynamicBoxes = state.dynamic_boxes;
  std::vector<std::uint64_t>& dynamicProxies = state.dynamic_proxies;
  auto& broadPhase = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
  const std::int32_t moves = broadPhase.*Exposed(MoveCountOf{});
  if (moves == 0) return;
  dynamicBoxes.clear();
  for (const WorldState::BodyLeaves& leaves : state.body_leaves) {
    const b2Body* body = leaves.body;
    if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
    for (std::uint32_t k = leaves.first; k < leaves.first + leaves.count; ++k) {
      const auto proxy = static_cast<std::uint32_t>(state.body_proxies[k]);
      dynamicBoxes.push_back(broadPhase.GetFatAABB(static_cast<std::int32_t>(proxy)));
      if (proxy / 64 >= dynamicProxies.size()) dynamicProxies.resize(proxy / 64 + 1);
      dynamicProxies[proxy / 64] |= std::uint64_t{1} << (proxy % 64);
    }
  }
  const auto dynamic = [&dynamicProxies](std::int32_t id) {
    const auto proxy = static_cast<std::uint32_t>(id);
    return proxy / 64 < dynamicProxies.size() && (dynamicProxies[proxy / 64] >> (proxy % 64) & 1u) != 0;
  };
  std::int32_t* buffer = broadPhase.*Exposed(MoveBufferOf{});
  b2DynamicTree& tree = broadPhase.*Exposed(TreeOf{});
  for (std::int32_t i = 0; i < moves; ++i) {
    const std::int32_t proxy = buffer[i];
    if (proxy == b2BroadPhase::e_nullProxy || dynamic(proxy)) continue;
    const b2AABB& box = broadPhase.GetFatAABB(proxy);
    const bool nearDynamic = std::any_of(dynamicBoxes.begin(), dynamicBoxes.end(),
                                         [&box](const b2AABB& other) { return b2TestOverlap(box, other); });
    if (nearDynamic) continue;
    buffer[i] = b2BroadPhase::e_nullProxy;
    tree.ClearMoved(proxy);
  }
  std::fill(dynamicProxies.begin(), dynamicProxies.end(), 0);
}

// Syncs what moved since the last sync (defined with SyncTransforms).
void SyncChanged(WorldState& state, std::uint64_t now);

// SyncChanged unless no transform took a stamp since the last sync (between two queries, mostly).
[[gnu::always_inline]] inline void SyncIfMoved(WorldState& state) {
  const std::uint64_t now = Transform::LastStamp();
  if (state.synced_stamp != 0 && state.synced_stamp == now) return;
  SyncChanged(state, now);
}

// --- the change log ---

// floor(x / kChangeColumnWidth) for |x| below 1e7: the truncation, one less where it rounded up (below
// zero, off the grid). Every value there is exact in a float, so this is the floor's own integer.
inline std::int64_t ColumnOf(float x) {
  const float at = x / WorldState::kChangeColumnWidth;
  const auto column = static_cast<std::int64_t>(at);
  return static_cast<float>(column) > at ? column - 1 : column;
}

// The columns [first, last] that X from `lo` to `hi` covers; false when they are too many (or not numbers).
inline bool ChangeColumns(float lo, float hi, std::int64_t& first, std::int64_t& last) {
  constexpr float kReach = WorldState::kChangeColumnWidth * static_cast<float>(WorldState::kChangeColumns);
  if (!(lo <= hi) || !(hi - lo < kReach) || !(std::fabs(lo) < 1.0e7f) || !(std::fabs(hi) < 1.0e7f)) return false;
  first = ColumnOf(lo);
  last = ColumnOf(hi);
  return true;
}

std::size_t ColumnSlot(std::int64_t column) {
  return static_cast<std::size_t>(static_cast<std::uint64_t>(column) % WorldState::kChangeColumns);
}

// A change that touched X from `lo` to `hi`.
void AppendChange(WorldState& state, float lo, float hi) {
  const std::uint64_t count = ++state.change_count;
  std::int64_t first = 0, last = 0;
  if (!ChangeColumns(lo, hi, first, last)) {
    state.everything_changed = count;
    return;
  }
  for (std::int64_t column = first; column <= last; ++column) state.column_changes[ColumnSlot(column)] = count;
}

// The open scope's span takes in a box's X, as b2AABB::Combine takes in its bounds.
[[gnu::always_inline]] inline void GrowOpenChange(WorldState& state, const b2AABB& box) {
  if (state.change_open) {
    state.change_lo = b2Min(state.change_lo, box.lowerBound.x);
    state.change_hi = b2Max(state.change_hi, box.upperBound.x);
  } else {
    state.change_lo = box.lowerBound.x;
    state.change_hi = box.upperBound.x;
    state.change_open = true;
  }
}

// Each of the fixture's boxes in the broad phase. Only a chain has more than one child: no call
// through the shape's table for the rest.
template <class Visit>
[[gnu::always_inline]] inline void ForEachFixtureBox(const b2Fixture* fixture, Visit&& visit) {
  const b2Shape* shape = fixture->GetShape();
  const int children = shape->GetType() == b2Shape::e_chain ? shape->GetChildCount() : 1;
  for (int child = 0; child < children; ++child) visit(fixture->GetAABB(child));
}

void LogChange(const b2AABB& box) {
  auto& state = State();
  if (!state.change_log_on) return;
  if (state.change_depth == 0) {
    AppendChange(state, box.lowerBound.x, box.upperBound.x);
  } else {
    GrowOpenChange(state, box);
  }
}

void LogEverything() {
  b2AABB all;
  all.lowerBound.Set(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
  all.upperBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  LogChange(all);
}

// The changes made while one is open go down as one box: a rebuild's pieces or a body's fixtures lie
// together.
class ChangeScope {
 public:
  ChangeScope() : ChangeScope(State()) {}
  // With the state at hand: a sync opens one for every collider it moves.
  explicit ChangeScope(WorldState& state) : state_(state) { ++state.change_depth; }
  ~ChangeScope() {
    auto& state = state_;
    if (--state.change_depth > 0 || !state.change_open) return;
    state.change_open = false;
    AppendChange(state, state.change_lo, state.change_hi);
  }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

 private:
  WorldState& state_;
};

// The fixture's boxes in the broad phase: after a step they cover the whole move of the step.
void LogFixture(const b2Fixture* fixture) {
  if (!State().change_log_on || !fixture->GetBody()->IsEnabled()) return;  // off, or out of the broad phase
  ForEachFixtureBox(fixture, [](const b2AABB& box) { LogChange(box); });
}

void LogBody(const b2Body* body) {
  if (!State().change_log_on) return;
  ChangeScope scope;
  for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    LogFixture(fixture);
}

// LogBody's boxes added to the open scope's box, for a body known to be in the broad phase while the log
// is on: a sync moves a body this way hundreds of thousands of times a battle.
[[gnu::always_inline]] inline void AddBodyToOpenScope(WorldState& state, const b2Body* body) {
  for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    ForEachFixtureBox(fixture, [&state](const b2AABB& box) { GrowOpenChange(state, box); });
}

// A move farther than this in one go is a jump (a pooled shell put at a barrel): no room ahead.
constexpr float kMaxSweptMove = 2.0f;
// How many of its last moves a proxy's leaf reaches ahead.
constexpr float kMovesAhead = 4.0f;

// The broad-phase move of a static body's proxy that its transform moves. Box2D gives a leaf no room
// along a transform's move, and takes a leaf much larger than its box for one to shrink: a collider
// moved a little every frame (a shell, a tank driving, a drone) left its leaf, or outgrew it, and was
// taken out of the tree and put back at nearly every move. Here the leaf reaches kMovesAhead moves
// ahead, and may trail as far behind, so a steady mover is put back about every fourth move.
void MoveStaticProxy(b2BroadPhase& broadPhase, std::int32_t proxyId, const b2AABB& box, b2Vec2 displacement) {
  b2DynamicTree& tree = broadPhase.*Exposed(TreeOf{});
  b2TreeNode& node = (tree.*Exposed(TreeNodesOf{}))[proxyId];
  if (!(displacement.LengthSquared() <= kMaxSweptMove * kMaxSweptMove)) displacement.SetZero();
  const b2Vec2 ahead = kMovesAhead * displacement;
  const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
  if (node.aabb.Contains(box)) {
    b2AABB largest;
    const b2Vec2 slack = 5.0f * margin + b2Abs(ahead);
    largest.lowerBound = box.lowerBound - slack;
    largest.upperBound = box.upperBound + slack;
    if (largest.Contains(node.aabb)) return;
  }
  b2AABB fat;
  fat.lowerBound = box.lowerBound - margin;
  fat.upperBound = box.upperBound + margin;
  (ahead.x < 0.0f ? fat.lowerBound.x : fat.upperBound.x) += ahead.x;
  (ahead.y < 0.0f ? fat.lowerBound.y : fat.upperBound.y) += ahead.y;
  (tree.*Exposed(RemoveLeafOf{}))(proxyId);
  node.aabb = fat;
  (tree.*Exposed(InsertLeafOf{}))(proxyId);
  node.moved = true;
  (broadPhase.*Exposed(BufferMoveOf{}))(proxyId);
}

// b2Body::SetTransform for a static body moved by its transform, its proxies moved by MoveStaticProxy.
void MoveStaticBody(b2Body* body, const b2Vec2& position, float angle) {
  b2World& world = *body->GetWorld();
  if (world.IsLocked()) return;
  b2Transform& transform = body->*Exposed(BodyTransformOf{});
  transform.Set(position, angle);
  b2Sweep& sweep = body->*Exposed(BodySweepOf{});
  sweep.c = b2Mul(transform, sweep.localCenter);
  sweep.a = angle;
  sweep.c0 = sweep.c;
  sweep.a0 = angle;
  auto& broadPhase = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
  for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
    b2FixtureProxy* proxies = fixture->*Exposed(ProxiesOf{});
    for (std::int32_t i = 0, n = fixture->*Exposed(ProxyCountOf{}); i < n; ++i) {
      b2FixtureProxy& proxy = proxies[i];
      b2AABB box;
      fixture->GetShape()->ComputeAABB(&box, transform, proxy.childIndex);
      const b2Vec2 displacement = box.GetCenter() - proxy.aabb.GetCenter();
      proxy.aabb = box;
      MoveStaticProxy(broadPhase, proxy.proxyId, box, displacement);
    }
  }
  world.*Exposed(NewContactsOf{}) = true;
}

// Moves a body, its boxes before and after counted in the scope the caller holds open.
[[gnu::always_inline]] inline void MoveBody(WorldState& state, b2Body* body, Vector2 position, float degrees) {
  const bool logged = state.change_log_on && body->IsEnabled();
  if (logged) AddBodyToOpenScope(state, body);
  if (body->GetType() == b2_staticBody && body->IsEnabled())
    MoveStaticBody(body, ToB2(position), degrees * kDegToRad);
  else
    body->SetTransform(ToB2(position), degrees * kDegToRad);
  if (logged) AddBodyToOpenScope(state, body);
}

// A layer change may bring any collider into or out of a query limited to layers. The test is in
// line: every object on the ground asks it every step (ChangedAround).
[[gnu::noinline]] void TakeLayerChanges(WorldState& state) {
  state.change_layers = LayerChanges();
  LogEverything();
}
inline void NoteLayerChanges(WorldState& state) {
  if (state.change_layers != LayerChanges()) TakeLayerChanges(state);
}
void NoteLayerChanges() { NoteLayerChanges(State()); }

int LayerOf(const Collider2D& collider) {
  const int layer = collider.GetLayer();
  return (layer >= 0 && layer < PhysicsWorld::kLayerCount) ? layer : 0;
}

bool Filter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  if (a == nullptr || b == nullptr) return false;
  return (State().matrix[LayerOf(*a)] >> LayerOf(*b) & 1u) != 0;
}

Vector2 VelocityAt(const b2Body* body, const b2Vec2& point) {
  return FromB2(body->GetLinearVelocityFromWorldPoint(point));
}

void Listener::Record(b2Contact* contact, bool begin) {
  Collider2D* first = ColliderOf(contact->GetFixtureA());
  Collider2D* second = ColliderOf(contact->GetFixtureB());
  if (first == nullptr || second == nullptr || first == second) return;
  auto& state = State();
  const bool swapped = first->GetInstanceId() > second->GetInstanceId();
  Collider2D* a = swapped ? second : first;
  Collider2D* b = swapped ? first : second;
  const PairKey key{a->GetInstanceId(), b->GetInstanceId()};
  if (begin) {
    ++state.touching[key];
  } else if (auto found = state.touching.find(key); found != state.touching.end() && --found->second <= 0) {
    state.touching.erase(found);
  }
  auto [entry, inserted] = state.pending.try_emplace(key);
  if (inserted) state.pending_order.push_back(key);
  PendingPair& pair = entry->second;
  // weak_from_this: a collider taken out of the world from its destructor has no owner left.
  pair.a = Handle<Collider2D>(std::static_pointer_cast<Collider2D>(a->weak_from_this().lock()));
  pair.b = Handle<Collider2D>(std::static_pointer_cast<Collider2D>(b->weak_from_this().lock()));
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (!begin) return;
  pair.began = true;
  pair.contacts.clear();
  pair.relative_velocity = {};
  if (pair.trigger) return;
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  Vector2 normal = FromB2(manifold.normal);  // from fixture A toward fixture B
  if (swapped) normal = -normal;
  const b2Body* bodyA = contact->GetFixtureA()->GetBody();
  const b2Body* bodyB = contact->GetFixtureB()->GetBody();
  for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
    pair.contacts.push_back({FromB2(manifold.points[i]), normal, manifold.separations[i]});
    if (i == 0) {
      Vector2 relative = VelocityAt(bodyB, manifold.points[i]) - VelocityAt(bodyA, manifold.points[i]);
      pair.relative_velocity = swapped ? -relative : relative;
    }
  }
}

// --- placement helpers ---

struct Pose {
  Vector2 position;
  float degrees = 0.0f;
};

// In line: a sync reads it for every collider that moved, and a call made it keep the pose on the stack.
[[gnu::always_inline]] inline Pose WorldPose(const Transform& transform) {
  return {transform.GetPosition().XY(), transform.GetRotation()};
}

float AngleDifference(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return std::fabs(d);
}

bool SamePose(const Pose& a, Vector2 position, float degrees) {
  return std::fabs(a.position.x - position.x) <= kPositionTolerance &&
         std::fabs(a.position.y - position.y) <= kPositionTolerance &&
         AngleDifference(a.degrees, degrees) <= kAngleTolerance;
}

// Collider space → body space as {ex.x, ex.y, ey.x, ey.y, o.x, o.y}.
struct Mapping {
  float m[6] = {1, 0, 0, 1, 0, 0};
  Vector2 Apply(Vector2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
  float RadiusScale() const {
    return std::max(std::sqrt(m[0] * m[0] + m[1] * m[1]), std::sqrt(m[2] * m[2] + m[3] * m[3]));
  }
};

}  // namespace

namespace physics_detail {

// Internal steps that need the private members of the components.
struct Internals {
  static Pose BodyPose(const Collider2D& collider) {
    if (collider.rigidbody_ != nullptr) return WorldPose(collider.rigidbody_->GetTransform());
    return WorldPose(collider.GetTransform());
  }

  // The axes come from the transform's linear part and the origin from the two positions, not from
  // differences of world points: those carry the rounding of the position's magnitude, so a shape
  // that did not change on its body looked changed on every move far from the world's origin. A
  // collider on its own body maps its origin to exactly zero.
  static Mapping MappingOf(const Collider2D& collider) { return MappingOf(collider, BodyPose(collider)); }
  // With the body's pose already at hand (a collider on its own body has its transform's pose).
  static Mapping MappingOf(const Collider2D& collider, const Pose& body) {
    const Transform& transform = collider.GetTransform();
    const float c = std::cos(-body.degrees * kDegToRad), s = std::sin(-body.degrees * kDegToRad);
    auto rotate = [&](Vector2 d) { return Vector2{c * d.x - s * d.y, s * d.x + c * d.y}; };
    const Vector2 at = collider.rigidbody_ != nullptr ? transform.GetPosition().XY() : body.position;
    const Vector2 o = rotate(at - body.position);
    const Vector2 ex = rotate(transform.TransformVector(Vector3(1.0f, 0.0f, 0.0f)).XY());
    const Vector2 ey = rotate(transform.TransformVector(Vector3(0.0f, 1.0f, 0.0f)).XY());
    return Mapping{{ex.x, ex.y, ey.x, ey.y, o.x, o.y}};
  }

  static b2Body* CreateBody(b2BodyType type, const Pose& pose) {
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(pose.position);
    def.angle = pose.degrees * kDegToRad;
    return State().world->CreateBody(&def);
  }

  static Rigidbody2D* FindRigidbody(const Collider2D& collider, const Rigidbody2D* exclude) {
    for (const GameObject* object = collider.TryGetGameObject(); object != nullptr; object = object->GetParent()) {
      auto body = object->GetComponent<Rigidbody2D>();
      if (body && body.get() != exclude && body->body_ != nullptr) return body.get();
    }
    return nullptr;
  }

  // The fixtures of a collider before a rebuild, with the collider-space points each polygon was
  // made from and the mapping to the body it was made with.
  struct Reusable {
    struct Candidate {
      int count = 0;  // 0: not a polygon that can be kept
      b2Vec2 first;
    };
    std::vector<b2Fixture*> fixtures;
    std::vector<Vector2> points;
    std::vector<std::size_t> ends;
    float mapping[6] = {};
    std::vector<Candidate> candidates;  // per fixture, filled at the first search
    // The polygon candidates by their first vertex's x, when that is their own order (a ground's
    // pieces run left to right): a new piece finds its match by binary search, not by a scan.
    std::vector<std::uint32_t> by_x;
    bool sorted_by_x = false;
    std::uint64_t filter[16] = {};      // bits of the candidates' keys: most new pieces match none
    // Every fixture is a polygon with the collider's fields (see RebuildPolygonPoints): only a
    // taken one, now null, fails FitsAsPolygon.
    bool all_fit = false;
    // New polygons with no unchanged fixture, by their place in the collider's list: once every
    // unchanged one is kept, the fixtures left over take these shapes in place.
    std::vector<std::pair<std::size_t, b2PolygonShape>> pending;
    // The contacts with points between non-sensors on the body the reshapes are made on, taken
    // once for all of them: neither a reshape nor a new fixture changes the list or a manifold.
    struct Touch {
      const b2Fixture* a;
      const b2Fixture* b;
      b2Body* other;
    };
    std::vector<Touch> touching;
    const b2Body* touching_body = nullptr;

    // The key of a polygon's count and first two vertices. The first vertex alone would not do: a
    // reshaped ground polygon starts at the same bottom corner as the old one, the second is its top.
    static std::size_t Bit(const b2PolygonShape& shape) {
      static_assert(sizeof(b2Vec2) == 2 * sizeof(float));
      // Adding zero turns a negative zero into zero and keeps every other number: vertices that
      // compare equal get the same bits (a NaN never compares equal, whatever its key).
      const __m128 both = _mm_add_ps(_mm_loadu_ps(&shape.m_vertices[0].x), _mm_setzero_ps());
      const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_castps_si128(both)));
      const auto second = static_cast<std::uint64_t>(
          _mm_cvtsi128_si64(_mm_unpackhi_epi64(_mm_castps_si128(both), _mm_castps_si128(both))));
      std::uint64_t h = first * 0x9E3779B97F4A7C15ull;
      h ^= (second ^ static_cast<std::uint64_t>(shape.m_count)) * 0xC2B2AE3D27D4EB4Full;
      return static_cast<std::size_t>((h ^ (h >> 29)) & 1023u);
    }
    bool MayHold(const b2PolygonShape& shape) const {
      const std::size_t bit = Bit(shape);
      return (filter[bit / 64] >> (bit % 64) & 1u) != 0;
    }
    std::span<const Vector2> Source(std::size_t k) const {
      const std::size_t from = k == 0 ? 0 : ends[k - 1];
      return std::span<const Vector2>(points).subspan(from, ends[k] - from);
    }
  };

  // Lists kept between rebuilds (main thread only), so a rebuild allocates nothing once they have
  // grown; a nested use gets lists of its own.
  template <class T>
  class Scratch {
   public:
    Scratch() : own_(!Busy()) { Busy() = true; }
    ~Scratch() {
      if (own_) Busy() = false;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T& Get() { return own_ ? Kept() : fresh_; }

   private:
    static bool& Busy() {
      static bool busy = false;
      return busy;
    }
    static T& Kept() {
      static T kept;
      return kept;
    }
    bool own_;
    T fresh_;
  };

  // Before any change of a collider's fixture list, its body or its rigidbody (see flat_layers), and
  // of the bodies' list (see body_leaves).
  static void FixtureListsChange() { ++State().fixture_lists; }

  // std::equal of two point lists (== on floats: a NaN is unequal, zeros of either sign are equal),
  // two points to a comparison.
  static bool SamePoints(std::span<const Vector2> a, std::span<const Vector2> b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 2 <= a.size(); i += 2)
      if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&a[i].x), _mm_loadu_ps(&b[i].x))) != 0xF) return false;
    return i == a.size() || a[i] == b[i];
  }

  static void Record(Collider2D& collider, b2Fixture* fixture, std::span<const Vector2> source) {
    collider.fixtures_.push_back(FromB2(fixture));
    collider.source_points_.insert(collider.source_points_.end(), source.begin(), source.end());
    collider.source_ends_.push_back(collider.source_points_.size());
  }

  static void ClearFixtureList(Collider2D& collider) {
    FixtureListsChange();
    collider.fixtures_.clear();
    collider.source_points_.clear();
    collider.source_ends_.clear();
    // Whatever comes next is made from the points as they are now.
    DropPending(collider);
  }

  // --- path changes made later ---

  static void DropPending(Collider2D& collider) {
    if (!collider.pending_) return;
    collider.pending_ = false;
    auto& pending = State().pending_paths;
    pending.erase(std::find(pending.begin(), pending.end(), &collider));
  }

  // A rebuild's margin around the samples it reads: the polygon skin, the broad phase's fattening of
  // the leaves it logs as changed, and a slop.
  static constexpr float kPendingMargin = b2_aabbExtension + b2_polygonRadius + b2_linearSlop;

  // Samples [first, last] of a polygon on its own static body move from its points to `points`: when
  // the rebuild can wait, the change is noted with what the rebuild will touch (the pieces of the
  // samples' blocks and the next, see DecomposeHeightFieldAround; old and new) and true comes back.
  // It waits only where the in-place rebuild is sure to be taken later as it would be now: the
  // fixtures were made from a height field at this offset and mapping, and the moved samples keep it
  // one (same X, above the bottom, no corner among them).
  // The box's columns [lo, hi] walked: the X ends, the greatest Y of every column's old and new place
  // (from `bottom` up), and false when a moved sample's X changed or it reached the bottom. Outside
  // [first, last] the old and new places are equal, and inside it the X is: there only the old Y can
  // add anything, and a min or max with a value equal to one just taken keeps the same bits. With
  // `rising` (the X rise column to column, and adding the offset keeps their order) the X ends are the
  // first and the last column's: a min or a max over rising values stops changing after them.
  template <bool rising>
  static bool WalkColumns(std::span<const Vector2> points, const std::vector<Vector2>& old, Vector2 offset,
                          std::size_t lo, std::size_t first, std::size_t last, std::size_t hi, float bottom,
                          float& minX, float& maxX, float& maxY) {
    minX = std::numeric_limits<float>::max();
    maxX = -std::numeric_limits<float>::max();
    maxY = bottom;
    if constexpr (rising) {
      minX = std::min(minX, points[lo].x + offset.x);
      maxX = std::max(maxX, points[hi].x + offset.x);
    }
    const auto take = [&](Vector2 now) {
      if constexpr (!rising) {
        minX = std::min(minX, now.x);
        maxX = std::max(maxX, now.x);
      }
      maxY = std::max(maxY, now.y);
    };
    for (std::size_t i = lo; i < first; ++i) take(points[i] + offset);
    for (std::size_t i = first; i <= last; ++i) {
      const Vector2 now = points[i] + offset;
      if (points[i].x != old[i].x || !(now.y > bottom)) return false;
      take(now);
      maxY = std::max(maxY, (old[i] + offset).y);
    }
    for (std::size_t i = last + 1; i <= hi; ++i) take(points[i] + offset);
    return true;
  }

  // WalkColumns<true> two columns to a register: Y in lanes 1 and 3, and a lane's max keeps the
  // value it holds on a tie or a NaN, as the one-by-one max does. Only a greatest Y of zero can come
  // out with the other sign (the lanes see the values in another order): that walk is made again one
  // by one, so every bit is the one-by-one walk's.
  static bool WalkRisingColumns(std::span<const Vector2> points, const std::vector<Vector2>& old, Vector2 offset,
                                std::size_t lo, std::size_t first, std::size_t last, std::size_t hi, float bottom,
                                float& minX, float& maxX, float& maxY) {
    static_assert(sizeof(Vector2) == 2 * sizeof(float));
    const __m128 shift = _mm_setr_ps(offset.x, offset.y, offset.x, offset.y);
    const __m128 floor = _mm_set1_ps(bottom);
    __m128 top = floor;
    const auto pair = [](const Vector2* at) { return _mm_loadu_ps(&at->x); };
    // One column seen as two: the max and the tests take it twice, to the same effect.
    const auto single = [](const Vector2* at) {
      return _mm_castpd_ps(_mm_load1_pd(reinterpret_cast<const double*>(&at->x)));
    };
    const auto takeNow = [&](__m128 now) { top = _mm_max_ps(_mm_add_ps(now, shift), top); };
    const Vector2* const now = points.data();
    const Vector2* const was = old.data();
    std::size_t i = lo;
    for (; i + 1 < first; i += 2) takeNow(pair(now + i));
    if (i < first) takeNow(single(now + i));
    int bad = 0;
    const auto takeMoved = [&](__m128 moved, __m128 before) {
      const __m128 at = _mm_add_ps(moved, shift);
      bad |= (_mm_movemask_ps(_mm_cmpneq_ps(moved, before)) & 0b0101) |
             (_mm_movemask_ps(_mm_cmpngt_ps(at, floor)) & 0b1010);
      top = _mm_max_ps(at, top);
      top = _mm_max_ps(_mm_add_ps(before, shift), top);
    };
    for (i = first; i + 1 <= last; i += 2) takeMoved(pair(now + i), pair(was + i));
    if (i <= last) takeMoved(single(now + i), single(was + i));
    if (bad != 0) return false;
    for (i = last + 1; i + 1 <= hi; i += 2) takeNow(pair(now + i));
    if (i <= hi) takeNow(single(now + i));
    const float lane1 = _mm_cvtss_f32(_mm_shuffle_ps(top, top, _MM_SHUFFLE(1, 1, 1, 1)));
    const float lane3 = _mm_cvtss_f32(_mm_shuffle_ps(top, top, _MM_SHUFFLE(3, 3, 3, 3)));
    maxY = std::max(lane1, lane3);
    if (maxY == 0.0f) return WalkColumns<true>(points, old, offset, lo, first, last, hi, bottom, minX, maxX, maxY);
    minX = std::min(std::numeric_limits<float>::max(), points[lo].x + offset.x);
    maxX = std::max(-std::numeric_limits<float>::max(), points[hi].x + offset.x);
    return true;
  }

  // Samples [first, last] of a polygon on its own static body move from its points to `points`: when
  // the rebuild can wait, the change is noted with what the rebuild will touch (the pieces of the
  // samples' blocks and the next, see DecomposeHeightFieldAround; old and new) and true comes back.
  // It waits only where the in-place rebuild is sure to be taken later as it would be now: the
  // fixtures were made from a height field at this offset and mapping, and the moved samples keep it
  // one (same X, above the bottom, no corner among them). `topsRiseInX`: the caller knows the top
  // samples' X rise whenever the outline is a height field.
  static bool Defer(PolygonCollider2D& collider, std::span<const Vector2> points, std::size_t first, std::size_t last,
                    bool topsRiseInX) {
    auto& state = State();
    if (state.stepping || collider.rigidbody_ != nullptr || collider.own_body_ == nullptr || collider.body_ == nullptr)
      return false;
    if (!collider.height_field_ || collider.built_offset_ != collider.offset_ || collider.fixtures_.empty() ||
        !FitsAsPolygon(ToB2(collider.fixtures_.front()), collider))
      return false;
    const std::vector<Vector2>& old = collider.points_;
    const std::size_t n = points.size();
    if (n < 4 || old.size() != n) return false;
    const std::size_t tops = n - 2;
    if (last >= tops || first > last) return false;
    const Vector2 offset = collider.offset_;
    const float bottom = (points[n - 1] + offset).y;
    // The rebuild's pieces lie in the blocks of columns around the samples, one block either side.
    constexpr std::size_t block = b2_maxPolygonVertices - 3;
    const std::size_t lo = first > block + 1 ? first - block - 1 : 0;
    const std::size_t hi = std::min(tops - 1, last + block + 1);
    float minX, maxX, maxY;
    if (topsRiseInX) {
      if (!WalkRisingColumns(points, old, offset, lo, first, last, hi, bottom, minX, maxX, maxY)) return false;
      // The X are the ones of the height field the fixtures were made from: the caller's word is checked.
      assert(std::adjacent_find(points.begin() + lo, points.begin() + hi + 1, [offset](Vector2 a, Vector2 b) {
               return !(a.x + offset.x < b.x + offset.x);
             }) == points.begin() + hi + 1);
    } else if (!WalkColumns<false>(points, old, offset, lo, first, last, hi, bottom, minX, maxX, maxY)) {
      return false;
    }
    const Mapping mapping = KeptMappingOf(collider);
    if (!SameMapping(mapping.m, collider.signature_)) return false;
    b2AABB box;
    const auto finite = [](float v) { return std::fabs(v) <= std::numeric_limits<float>::max(); };
    if (PlainMapping(mapping.m) && finite(minX) && finite(maxX) && finite(bottom) && finite(maxY)) {
      // Apply with the identity's bits gives v + 0 for a finite v (the products by one and by zero add
      // nothing but turn -0 into +0), and with no -0 left a min or a max of the corners is one value.
      const float x0 = minX + 0.0f, x1 = maxX + 0.0f, y0 = bottom + 0.0f, y1 = maxY + 0.0f;
      box.lowerBound.Set(b2Min(x0, x1), b2Min(y0, y1));
      box.upperBound.Set(b2Max(x0, x1), b2Max(y0, y1));
    } else {
      box.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
      box.upperBound = -box.lowerBound;
      const Vector2 corners[] = {{minX, bottom}, {maxX, bottom}, {maxX, maxY}, {minX, maxY}};
      for (const Vector2 corner : corners) {
        const b2Vec2 mapped = ToB2(mapping.Apply(corner));
        box.lowerBound = b2Min(box.lowerBound, mapped);
        box.upperBound = b2Max(box.upperBound, mapped);
      }
    }
    const b2Vec2 margin(kPendingMargin, kPendingMargin);
    box.lowerBound -= margin;
    box.upperBound += margin;
    if (collider.pending_) {
      collider.pending_first_ = std::min(collider.pending_first_, first);
      collider.pending_last_ = std::max(collider.pending_last_, last);
      box.lowerBound = b2Min(box.lowerBound, b2Vec2(collider.pending_box_[0], collider.pending_box_[1]));
      box.upperBound = b2Max(box.upperBound, b2Vec2(collider.pending_box_[2], collider.pending_box_[3]));
    } else {
      collider.pending_ = true;
      collider.pending_first_ = first;
      collider.pending_last_ = last;
      auto at = state.pending_paths.end();
      while (at != state.pending_paths.begin() && (*(at - 1))->join_order_ > collider.join_order_) --at;
      state.pending_paths.insert(at, &collider);
    }
    StoreBox(collider.pending_box_, box);
    collider.pending_world_kept_ = false;
    state.pending_union_kept = false;
    return true;
  }

  // std::equal over two mappings' six floats, four and two to a register: equal values, not bits (-0
  // matches +0, a NaN nothing).
  static bool SameMapping(const float* a, const float* b) {
    const __m128 head = _mm_cmpeq_ps(_mm_loadu_ps(a), _mm_loadu_ps(b));
    const auto tailOf = [](const float* m) { return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(m + 4))); };
    const __m128 tail = _mm_cmpeq_ps(tailOf(a), tailOf(b));
    return (_mm_movemask_ps(head) | (_mm_movemask_ps(tail) & 0b11) << 4) == 0b111111;
  }

  // The identity's bits, {1, +0, +0, 1, +0, +0}: four and two words to a register.
  static bool PlainMapping(const float* m) {
    const __m128i head = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)),
                                         _mm_setr_epi32(0x3F800000, 0, 0, 0x3F800000));
    const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + 4));
    return _mm_movemask_epi8(head) == 0xFFFF && _mm_movemask_epi8(_mm_cmpeq_epi32(tail, _mm_setzero_si128())) == 0xFFFF;
  }

  // MappingOf a collider on its own body, made again only when its transform or one above it changed:
  // the mapping reads nothing else.
  static Mapping KeptMappingOf(PolygonCollider2D& collider) {
    const Transform& transform = collider.GetTransform();
    const std::uint64_t chain = transform.ChainStamp();
    Mapping mapping;
    if (collider.kept_mapping_at_ == &transform && collider.kept_mapping_chain_ == chain) {
      std::copy(std::begin(collider.kept_mapping_), std::end(collider.kept_mapping_), mapping.m);
      return mapping;
    }
    mapping = MappingOf(collider);
    std::copy(std::begin(mapping.m), std::end(mapping.m), collider.kept_mapping_);
    collider.kept_mapping_at_ = &transform;
    collider.kept_mapping_chain_ = chain;
    return mapping;
  }

  // A box as the collider keeps it: lower x, lower y, upper x, upper y.
  static void StoreBox(float* to, const b2AABB& box) {
    to[0] = box.lowerBound.x;
    to[1] = box.lowerBound.y;
    to[2] = box.upperBound.x;
    to[3] = box.upperBound.y;
  }

  // The box the pending change will touch, in the world (its body may have moved since).
  static b2AABB PendingBox(const Collider2D& collider) {
    const b2Transform& transform = ToB2(collider.body_)->GetTransform();
    static_assert(sizeof(b2Transform) == sizeof(collider.pending_world_at_));
    b2AABB out;
    if (collider.pending_world_kept_ && std::memcmp(&transform, collider.pending_world_at_, sizeof(b2Transform)) == 0) {
      out.lowerBound.Set(collider.pending_world_[0], collider.pending_world_[1]);
      out.upperBound.Set(collider.pending_world_[2], collider.pending_world_[3]);
      return out;
    }
    out = MovedPendingBox(collider.pending_box_, transform);
    std::memcpy(collider.pending_world_at_, &transform, sizeof(b2Transform));
    StoreBox(collider.pending_world_, out);
    collider.pending_world_kept_ = true;
    return out;
  }

  static b2AABB MovedPendingBox(const float* box, const b2Transform& transform) {
    b2AABB out;
    out.lowerBound = out.upperBound = b2Mul(transform, b2Vec2(box[0], box[1]));
    for (const b2Vec2 corner : {b2Vec2(box[2], box[1]), b2Vec2(box[2], box[3]), b2Vec2(box[0], box[3])}) {
      const b2Vec2 at = b2Mul(transform, corner);
      out.lowerBound = b2Min(out.lowerBound, at);
      out.upperBound = b2Max(out.upperBound, at);
    }
    return out;
  }

  // The pending change made: the same rebuild the change would have had at once, with the mapping
  // the fixtures were made with (checked when it was deferred; a move since is the sync's to follow).
  static void MakePending(Collider2D& collider) {
    DropPending(collider);
    ChangeScope changes;
    Mapping mapping;
    std::copy(std::begin(collider.signature_), std::end(collider.signature_), mapping.m);
    auto& polygon = static_cast<PolygonCollider2D&>(collider);  // only polygons wait
    if (!RebuildPolygonPoints(polygon, collider.pending_first_, collider.pending_last_, &mapping))
      RebuildFixtures(collider);
  }

  // The pending changes `touches` picks made, in joining order.
  template <class Touches>
  static void MakePendingWhere(Touches&& touches) {
    auto& pending = State().pending_paths;
    for (std::size_t i = 0; i < pending.size();) {
      Collider2D* collider = pending[i];
      if (touches(*collider)) {
        MakePending(*collider);  // takes it out of the list
      } else {
        ++i;
      }
    }
  }

  [[gnu::noinline]] static void MakePendingAround(const b2AABB& box) {
    if (State().pending_paths.empty() || !b2TestOverlap(PendingUnion(), box)) return;
    MakePendingWhere([&](const Collider2D& collider) { return b2TestOverlap(PendingBox(collider), box); });
  }
  // MakePendingAround's first test in line, with the kept union: most reads lie far from every change.
  [[gnu::always_inline]] static void MakePendingNear(const b2AABB& box) {
    const auto& state = State();
    if (state.pending_paths.empty() || (state.pending_union_kept && !b2TestOverlap(state.pending_union, box))) return;
    MakePendingAround(box);
  }

  // Every pending change's box (the list is not empty). A box that is not numbers meets every box, so
  // then the union is the whole plane.
  static const b2AABB& PendingUnion() {
    auto& state = State();
    if (state.pending_union_kept) return state.pending_union;
    b2AABB all = PendingBox(*state.pending_paths.front());
    bool numbers = true;
    for (const Collider2D* collider : state.pending_paths) {
      const b2AABB box = PendingBox(*collider);
      numbers = numbers && box.lowerBound.x <= box.upperBound.x && box.lowerBound.y <= box.upperBound.y;
      all.Combine(box);
    }
    if (!numbers) {
      const float far = std::numeric_limits<float>::infinity();
      all.lowerBound.Set(-far, -far);
      all.upperBound.Set(far, far);
    }
    state.pending_union = all;
    state.pending_union_kept = true;
    return state.pending_union;
  }

  static void MakeAllPending() {
    auto& pending = State().pending_paths;
    while (!pending.empty()) MakePending(*pending.front());
  }

  // Before a step: the pending changes a dynamic body could meet in it. Only dynamic bodies touch a
  // static one; in one step a body's centre moves at most b2_maxTranslation per solve (the step's
  // and its impact sub-steps', kStepSolves counted) and its fixtures keep their distance from it,
  // whatever it turns. A body asleep moves only if the step wakes it: a body awake (kinematic ones
  // too, or one it wakes) reaching its leaves, or a change to a piece it rests on, which lies in its
  // leaves (as FlushAround takes it). Any other asleep body needs only the changes meeting its leaves:
  // most stones lie asleep near the tanks, whose ground changes under them as they drive.
  static constexpr float kStepSolves = 4.0f;
  // The bodies' leaves as MakePendingInReach reads them, made again after a fixture or a body came or
  // went: fixtures in list order, each shape's children in order.
  static void KeepBodyLeaves(WorldState& state) {
    if (state.body_leaves_at == state.fixture_lists) return;
    state.body_leaves.clear();
    state.body_proxies.clear();
    for (const Rigidbody2D* rigidbody : state.bodies) {
      b2Body* body = ToB2(rigidbody->body_);
      const auto first = static_cast<std::uint32_t>(state.body_proxies.size());
      for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
          state.body_proxies.push_back(reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(child))->proxyId);
      state.body_leaves.push_back({body, first, static_cast<std::uint32_t>(state.body_proxies.size()) - first});
    }
    state.body_leaves_at = state.fixture_lists;
  }
  static void MakePendingInReach() {
    auto& state = State();
    if (state.pending_paths.empty()) return;
    state.reaches.clear();
    state.sleepers.clear();
    const b2BroadPhase& broadPhase = state.world->GetContactManager().m_broadPhase;
    KeepBodyLeaves(state);
    for (const WorldState::BodyLeaves& leaves : state.body_leaves) {
      const b2Body* body = leaves.body;
      // A kinematic body meets no ground, but may wake a body asleep.
      if (body->GetType() == b2_staticBody || !body->IsEnabled() || leaves.count == 0) continue;
      const b2Vec2 center = body->GetWorldCenter();
      float radius = 0.0f;
      b2AABB boxes;
      boxes.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
      boxes.upperBound = -boxes.lowerBound;
      for (std::uint32_t k = leaves.first; k < leaves.first + leaves.count; ++k) {
        const b2AABB& fat = broadPhase.GetFatAABB(state.body_proxies[k]);
        const b2Vec2 far = b2Max(fat.upperBound - center, center - fat.lowerBound);
        radius = std::max(radius, far.Length());
        boxes.Combine(fat);
      }
      const float reach = radius + kStepSolves * b2_maxTranslation;
      b2AABB box;
      box.lowerBound = center - b2Vec2(reach, reach);
      box.upperBound = center + b2Vec2(reach, reach);
      if (body->IsAwake())
        state.reaches.push_back(box);
      else if (body->GetType() == b2_dynamicBody)
        state.sleepers.push_back({box, boxes});
    }
    // Asleep bodies a reach meets may be woken in the step and take their own reach, which may meet
    // others, until no more are met.
    for (bool woken = true; woken && !state.sleepers.empty();) {
      woken = false;
      for (std::size_t i = 0; i < state.sleepers.size();) {
        const b2AABB boxes = state.sleepers[i].boxes;
        const bool met = std::any_of(state.reaches.begin(), state.reaches.end(),
                                     [&boxes](const b2AABB& reach) { return b2TestOverlap(reach, boxes); });
        if (!met) {
          ++i;
          continue;
        }
        state.reaches.push_back(state.sleepers[i].reach);
        state.sleepers[i] = state.sleepers.back();
        state.sleepers.pop_back();
        woken = true;
      }
    }
    for (const WorldState::Sleeper& sleeper : state.sleepers) state.reaches.push_back(sleeper.boxes);
    if (state.reaches.empty()) return;
    MakePendingWhere([&](const Collider2D& collider) {
      const b2AABB box = PendingBox(collider);
      for (const b2AABB& reach : State().reaches)
        if (b2TestOverlap(box, reach)) return true;
      return false;
    });
  }

  // `reusable`: the collider's fixtures before a rebuild; a polygon found there unchanged is kept
  // instead of made again (a crater rebuilds only the ground pieces that moved), a left-over one
  // takes a changed piece's shape in place where it can (see Reshape), the rest go.
  // Pieces come back in order, so the fixture after the last one kept is tried first, by the
  // points it was made from (with the same mapping the same points make the same shape); only a
  // piece that is not there has its shape made to be looked for.
  static void CreateFixtures(Collider2D& collider, Reusable* reusable = nullptr) {
    Scratch<ShapeList> scratch;
    ShapeList& shapes = scratch.Get();
    shapes.Clear();
    collider.BuildShapes(shapes);
    FixtureListsChange();
    MakeFixtures(collider, shapes, MappingOf(collider), reusable);
  }

  // A polygon fixture with the collider's fields: one that may be kept or reshaped for it.
  static bool FitsAsPolygon(const b2Fixture* fixture, const Collider2D& collider) {
    return fixture != nullptr && fixture->GetType() == b2Shape::e_polygon && fixture->IsSensor() == collider.is_trigger_ &&
           fixture->GetFriction() == collider.friction_ && fixture->GetRestitution() == collider.bounciness_;
  }

  // The fixtures of `shapes`, appended to the collider's list (see CreateFixtures). The caller marks
  // the change of the list (FixtureListsChange).
  static void MakeFixtures(Collider2D& collider, const ShapeList& shapes, const Mapping& mapping, Reusable* reusable) {
    std::copy(std::begin(mapping.m), std::end(mapping.m), collider.signature_);
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = collider.friction_;
    def.restitution = collider.bounciness_;
    def.isSensor = collider.is_trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    auto add = [&](const b2Shape& shape, std::span<const Vector2> source) {
      def.shape = &shape;
      b2Fixture* made = ToB2(collider.body_)->CreateFixture(&def);
      LogFixture(made);
      Record(collider, made, source);
    };
    const std::size_t count = reusable != nullptr ? reusable->fixtures.size() : 0;
    const bool sameMapping = count > 0 && std::equal(std::begin(mapping.m), std::end(mapping.m), reusable->mapping);
    const bool allFit = count > 0 && reusable->all_fit;
    const auto fits = [&](const b2Fixture* old) { return allFit ? old != nullptr : FitsAsPolygon(old, collider); };
    std::size_t cursor = 0;  // pieces come back in order: look from the last match on
    // The last walk past the old polygons starting left of a new one: from where, for which x, and
    // where it stopped. They come left to right, so the next walk from the same place goes on from there.
    std::size_t walkFrom = count, walkTo = 0;
    float walkX = 0.0f;
    // The same for the search by first x: where the last one's lower bound lay, and for which x.
    std::size_t boundAt = 0;
    float boundX = 0.0f;
    bool bound = false;
    auto keep = [&](std::size_t at, std::span<const Vector2> source) {
      Record(collider, reusable->fixtures[at], source);
      reusable->fixtures[at] = nullptr;
      cursor = at + 1;
    };
    auto keepSame = [&](std::span<const Vector2> source) {
      if (!sameMapping) return false;
      const auto same = [&](std::size_t at) {
        const std::span<const Vector2> old = reusable->Source(at);
        return fits(reusable->fixtures[at]) && SamePoints(old, source);
      };
      std::size_t at = cursor < count ? cursor : 0;  // cursor % count without a division
      if (!same(at)) {
        // A ground's pieces run left to right: the old ones starting further left than this one
        // were changed (a crater splits a piece into several), so the match is further on.
        const std::size_t from = at;
        const float x = source.front().x;
        // Those the last walk passed start left of its x, so left of this one's too.
        if (walkFrom == from && walkX <= x) at = walkTo;
        while (at < count && !reusable->Source(at).empty() && reusable->Source(at).front().x < x) ++at;
        walkFrom = from;
        walkX = x;
        walkTo = at;
        if (at == count || at == from || !same(at)) return false;
      }
      keep(at, source);
      return true;
    };
    auto addPolygon = [&](std::span<const b2Vec2> points, std::span<const Vector2> source) {
      if (count == 0) {
        b2PolygonShape shape;
        physics_detail::SetConvexPolygon(shape, points.data(), static_cast<int>(points.size()));
        add(shape, source);
        return;
      }
      // Made where it waits in case no fixture is kept for it, not copied there after.
      auto& waiting = reusable->pending.emplace_back();
      b2PolygonShape& shape = waiting.second;
      physics_detail::SetConvexPolygon(shape, points.data(), static_cast<int>(points.size()));
      // A compact list to look through instead of every fixture and its shape for every piece.
      if (reusable->candidates.empty()) {
        reusable->sorted_by_x = true;
        // The old shapes' keys and their proxies (read by the reshapes) are asked for at once, so
        // their misses overlap (polygons all, as a rebuild in place has them).
        for (const b2Fixture* old : reusable->fixtures) {
          if (!allFit || old == nullptr) continue;
          const auto* existing = static_cast<const b2PolygonShape*>(old->GetShape());
          __builtin_prefetch(existing->m_vertices);
          __builtin_prefetch(&existing->m_count);
          __builtin_prefetch(&old->GetAABB(0));
        }
        for (const b2Fixture* old : reusable->fixtures) {
          Reusable::Candidate& candidate = reusable->candidates.emplace_back();
          if (!fits(old)) continue;
          const auto* existing = static_cast<const b2PolygonShape*>(old->GetShape());
          candidate.count = existing->m_count;
          candidate.first = existing->m_vertices[0];
          const std::size_t bit = Reusable::Bit(*existing);
          reusable->filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
          // A NaN fails the comparison too, and leaves the scan in charge.
          if (!reusable->by_x.empty() &&
              !(reusable->candidates[reusable->by_x.back()].first.x <= candidate.first.x))
            reusable->sorted_by_x = false;
          reusable->by_x.push_back(static_cast<std::uint32_t>(reusable->candidates.size() - 1));
        }
      }
      const auto matches = [&](std::size_t at) {
        const Reusable::Candidate& candidate = reusable->candidates[at];
        if (candidate.count != shape.m_count || candidate.first.x != shape.m_vertices[0].x ||
            candidate.first.y != shape.m_vertices[0].y)
          return false;
        b2Fixture* old = reusable->fixtures[at];
        if (!fits(old)) return false;
        const auto* existing = static_cast<const b2PolygonShape*>(old->GetShape());
        if (existing->m_count != shape.m_count) return false;
        // The first vertices are equal: the candidate's is a copy of the fixture's.
        bool same = true;
        for (int v = 1; v < shape.m_count && same; ++v)
          same = existing->m_vertices[v].x == shape.m_vertices[v].x && existing->m_vertices[v].y == shape.m_vertices[v].y;
        return same;
      };
      if (reusable->MayHold(shape)) {
        if (reusable->sorted_by_x) {
          // The same pick as the scan below: of the candidates with this first x, the first match
          // on from the cursor.
          const float x = shape.m_vertices[0].x;
          const auto below = [&](std::uint32_t at, float value) { return reusable->candidates[at].first.x < value; };
          auto it = reusable->by_x.begin();
          if (bound && boundX <= x) {
            // Everything before the last bound lies below its x, so below this one: step on from there.
            it += static_cast<std::ptrdiff_t>(boundAt);
            while (it != reusable->by_x.end() && below(*it, x)) ++it;
          } else {
            it = std::lower_bound(it, reusable->by_x.end(), x, below);
          }
          bound = true;
          boundX = x;
          boundAt = static_cast<std::size_t>(it - reusable->by_x.begin());
          std::size_t best = count, bestDistance = count;
          const std::size_t start = cursor < count ? cursor : 0;
          for (; it != reusable->by_x.end() && !(x < reusable->candidates[*it].first.x); ++it) {
            // (*it + count - start) % count, both below count: one subtraction at most.
            const std::size_t distance = *it >= start ? *it - start : *it + count - start;
            if (distance < bestDistance && matches(*it)) {
              best = *it;
              bestDistance = distance;
            }
          }
          if (best < count) {
            reusable->pending.pop_back();
            keep(best, source);
            return;
          }
        } else {
          for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = (cursor + k) % count;
            if (!matches(at)) continue;
            reusable->pending.pop_back();
            keep(at, source);
            return;
          }
        }
      }
      waiting.first = collider.fixtures_.size();
      Record(collider, nullptr, source);
    };
    for (const CircleShape& circle : shapes.circles) {
      const float radius = circle.radius * mapping.RadiusScale();
      if (!(radius > 0.0f)) continue;
      b2CircleShape shape;
      shape.m_p = ToB2(mapping.Apply(circle.center));
      shape.m_radius = radius;
      add(shape, {});
    }
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t k = 0; k < shapes.PolygonCount(); ++k) {
      const std::span<const Vector2> local = shapes.Polygon(k);
      if (keepSame(local)) continue;
      // Box2D replaces a polygon it finds degenerate by a unit box: drop such pieces first.
      b2Vec2 points[b2_maxPolygonVertices];
      int vertices = 0;
      for (const Vector2& p : local) {
        if (vertices == b2_maxPolygonVertices) break;
        const b2Vec2 mapped = ToB2(mapping.Apply(p));
        bool unique = true;
        for (int i = 0; i < vertices && unique; ++i) unique = b2DistanceSquared(mapped, points[i]) >= weld * weld;
        if (unique) points[vertices++] = mapped;
      }
      if (vertices < 3) continue;
      float area = 0.0f;
      for (int i = 0; i < vertices; ++i) area += b2Cross(points[i], points[i + 1 < vertices ? i + 1 : 0]);
      if (std::fabs(area) * 0.5f <= b2_linearSlop * b2_linearSlop) continue;
      addPolygon(std::span<const b2Vec2>(points, static_cast<std::size_t>(vertices)), local);
    }
    for (const auto& [from, to] : shapes.edges) {
      const b2Vec2 a = ToB2(mapping.Apply(from)), b = ToB2(mapping.Apply(to));
      if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
      b2EdgeShape shape;
      shape.SetTwoSided(a, b);
      add(shape, {});
    }
    if (reusable == nullptr) return;
    if (!reusable->pending.empty()) {
      // The leaves the reshapes read, scattered in the tree: asked for at once, their misses overlap.
      const b2BroadPhase& broadPhase = State().world->GetContactManager().m_broadPhase;
      for (const b2Fixture* old : reusable->fixtures) {
        if (old == nullptr || !old->GetBody()->IsEnabled()) continue;  // no proxy out of the broad phase
        const int proxy = reinterpret_cast<const b2FixtureProxy*>(&old->GetAABB(0))->proxyId;
        if (proxy >= 0) __builtin_prefetch(&broadPhase.GetFatAABB(proxy));
      }
    }
    // Both lists run along the outline: each changed piece tries the first fixture left that does
    // not lie wholly before it.
    std::size_t spare = 0;
    for (const auto& [slot, shape] : reusable->pending) {
      b2Fixture* taken = nullptr;
      for (; spare < count && taken == nullptr; ++spare) {
        b2Fixture* old = reusable->fixtures[spare];
        if (!fits(old)) continue;
        const Reshaped reshaped = Reshape(*old, shape, *reusable);
        if (reshaped == Reshaped::Ahead) break;
        if (reshaped == Reshaped::Done) {
          taken = old;
          reusable->fixtures[spare] = nullptr;
        }
      }
      if (taken == nullptr) {
        def.shape = &shape;
        taken = ToB2(collider.body_)->CreateFixture(&def);
        LogFixture(taken);
      }
      collider.fixtures_[slot] = FromB2(taken);
    }
  }

  // b2PolygonShape::ComputeAABB's sums in its order, without the call through the shape's table.
  static b2AABB PolygonBox(const b2PolygonShape& shape, const b2Transform& transform) {
    b2Vec2 lower = b2Mul(transform, shape.m_vertices[0]);
    b2Vec2 upper = lower;
    for (int i = 1; i < shape.m_count; ++i) {
      const b2Vec2 v = b2Mul(transform, shape.m_vertices[i]);
      lower = b2Min(lower, v);
      upper = b2Max(upper, v);
    }
    const b2Vec2 r(shape.m_radius, shape.m_radius);
    b2AABB box;
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    return box;
  }

  // Gives a static polygon fixture a new shape that lies inside its broad-phase leaf (a crater's
  // columns shrink inside theirs), so there is no new leaf and no pair search for it; bodies
  // resting on it wake as they would if it were destroyed. A shape that outgrows the leaf, or a
  // fixture on a moving body, is left alone (those are made again): Ahead when the leaf lies to the
  // right of the shape's start (a later piece may fit it), Behind otherwise.
  enum class Reshaped { Done, Ahead, Behind };
  static Reshaped Reshape(b2Fixture& fixture, const b2PolygonShape& shape, Reusable& reusable) {
    b2Body* body = fixture.GetBody();
    if (body->GetType() != b2_staticBody || !body->IsEnabled()) return Reshaped::Ahead;
    // The fixture's one proxy, whose first member is the AABB GetAABB hands out.
    auto& proxy = *reinterpret_cast<b2FixtureProxy*>(const_cast<b2AABB*>(&fixture.GetAABB(0)));
    const b2AABB box = PolygonBox(shape, body->GetTransform());
    const b2AABB& leaf = State().world->GetContactManager().m_broadPhase.GetFatAABB(proxy.proxyId);
    if (!leaf.Contains(box)) return leaf.upperBound.x <= box.lowerBound.x ? Reshaped::Behind : Reshaped::Ahead;
    LogChange(leaf);  // holds the old shape and the new one
    proxy.aabb = box;
    *static_cast<b2PolygonShape*>(fixture.GetShape()) = shape;
    if (fixture.IsSensor()) return Reshaped::Done;
    if (reusable.touching_body != body) {
      reusable.touching_body = body;
      reusable.touching.clear();
      for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (contact->GetManifold()->pointCount > 0 && !contact->GetFixtureA()->IsSensor() &&
            !contact->GetFixtureB()->IsSensor())
          reusable.touching.push_back({contact->GetFixtureA(), contact->GetFixtureB(), edge->other});
      }
    }
    for (const Reusable::Touch& touch : reusable.touching)
      if (touch.a == &fixture || touch.b == &fixture) touch.other->SetAwake(true);
    return Reshaped::Done;
  }

  static void ResetReusable(Reusable& previous, const Collider2D& collider) {
    previous.fixtures.clear();
    previous.candidates.clear();
    previous.by_x.clear();
    previous.sorted_by_x = false;
    previous.pending.clear();
    previous.all_fit = false;
    previous.touching_body = nullptr;
    std::fill(std::begin(previous.filter), std::end(previous.filter), 0);
    std::copy(std::begin(collider.signature_), std::end(collider.signature_), previous.mapping);
  }

  // The collider's shapes made again, keeping the fixtures of unchanged polygons.
  static void RebuildFixtures(Collider2D& collider) {
    Scratch<Reusable> scratch;
    Reusable& previous = scratch.Get();
    ResetReusable(previous, collider);
    for (b2Fixture* fixture : ToB2(collider.fixtures_)) previous.fixtures.push_back(fixture);
    previous.points.swap(collider.source_points_);
    previous.ends.swap(collider.source_ends_);
    ClearFixtureList(collider);
    CreateFixtures(collider, &previous);
    for (b2Fixture* fixture : previous.fixtures)
      if (fixture != nullptr) {
        LogFixture(fixture);
        ToB2(collider.body_)->DestroyFixture(fixture);
      }
  }

  // Elements [from, to) of `list` replaced by `with`.
  template <class T>
  static void Splice(std::vector<T>& list, std::size_t from, std::size_t to, const std::vector<T>& with) {
    const std::size_t common = std::min(to - from, with.size());
    std::copy(with.begin(), with.begin() + common, list.begin() + from);
    if (common < with.size())
      list.insert(list.begin() + (from + common), with.begin() + common, with.end());
    else
      list.erase(list.begin() + (from + common), list.begin() + to);
  }

  // A collider's fixtures with the points their polygons were made from.
  struct FixtureList {
    std::vector<Fixture*> fixtures;
    std::vector<Vector2> points;
    std::vector<std::size_t> ends;
  };

  // A polygon collider whose points [first, last] moved: only the pieces around them go through the
  // rebuild, with the fixtures of the pieces either side left where they are. The whole rebuild keeps
  // those fixtures as they are too (same points, same mapping, same fields), and the pieces around
  // the points can match no fixture but their own old ones (each piece's corners lie on its own
  // stretch of samples), so this keeps, reshapes, makes and destroys the same fixtures in the same
  // order. False, with nothing done, when that cannot be told: the collider moved, its fields or
  // offset changed since the last build, or the outline is not (or no longer) a height field.
  static bool RebuildPolygonPoints(PolygonCollider2D& collider, std::size_t first, std::size_t last,
                                   const Mapping* madeWith = nullptr) {
    if (collider.body_ == nullptr) return false;
    const Mapping mapping = madeWith != nullptr ? *madeWith : MappingOf(collider);
    if (!std::equal(std::begin(mapping.m), std::end(mapping.m), collider.signature_)) return false;
    // A polygon collider makes polygons only, all with the fields of their collider (the setters
    // change every fixture, a direct field change needs a rebuild): one stands for all.
    if (!collider.fixtures_.empty() && !FitsAsPolygon(ToB2(collider.fixtures_.front()), collider)) return false;
    if (first > last) return true;
    Scratch<ShapeList> shapesScratch;
    ShapeList& shapes = shapesScratch.Get();
    shapes.Clear();
    float fromX = 0.0f, toX = 0.0f;
    if (!collider.BuildShapesAround(shapes, first, last, fromX, toX)) return false;
    // The fixtures run along the outline: those whose piece starts in [fromX, toX) are replaced.
    const std::size_t count = collider.fixtures_.size();
    const auto start = [&](std::size_t k) { return k == 0 ? std::size_t{0} : collider.source_ends_[k - 1]; };
    const auto frontX = [&](std::size_t k) { return collider.source_points_[start(k)].x; };
    std::size_t from = 0;
    while (from < count && frontX(from) < fromX) ++from;
    std::size_t to = from;
    while (to < count && frontX(to) < toX) ++to;

    Scratch<Reusable> scratch;
    Reusable& previous = scratch.Get();
    ResetReusable(previous, collider);
    const std::size_t pointsFrom = start(from), pointsTo = start(to);
    for (std::size_t k = from; k < to; ++k) {
      b2Fixture* fixture = ToB2(collider.fixtures_[k]);
      // Read first when the first changed polygon looks for its match: by then it is in.
      __builtin_prefetch(fixture);
      __builtin_prefetch(reinterpret_cast<const char*>(fixture) + sizeof(b2Fixture) - 1);
      previous.fixtures.push_back(fixture);
    }
    previous.points.assign(collider.source_points_.begin() + pointsFrom, collider.source_points_.begin() + pointsTo);
    previous.ends.clear();
    for (std::size_t k = from; k < to; ++k) previous.ends.push_back(collider.source_ends_[k] - pointsFrom);
    previous.all_fit = true;
    // The new shapes are made on lists of their own and take the old ones' place after: the fixtures
    // to the right stay where they are, not copied out and back.
    Scratch<FixtureList> madeScratch;
    FixtureList& made = madeScratch.Get();
    made.fixtures.clear();
    made.points.clear();
    made.ends.clear();
    collider.fixtures_.swap(made.fixtures);
    collider.source_points_.swap(made.points);
    collider.source_ends_.swap(made.ends);
    MakeFixtures(collider, shapes, mapping, &previous);
    collider.fixtures_.swap(made.fixtures);
    collider.source_points_.swap(made.points);
    collider.source_ends_.swap(made.ends);
    // Polygons kept or reshaped in place, all of them in their old places, leave the list as it was (a
    // fixture made or destroyed is a new pointer or a shorter list).
    if (!std::equal(made.fixtures.begin(), made.fixtures.end(), collider.fixtures_.begin() + from,
                    collider.fixtures_.begin() + to))
      FixtureListsChange();
    Splice(collider.fixtures_, from, to, made.fixtures);
    Splice(collider.source_points_, pointsFrom, pointsTo, made.points);
    for (std::size_t& end : made.ends) end += pointsFrom;
    Splice(collider.source_ends_, from, to, made.ends);
    // The ends to the right move by the change in the number of points (modulo arithmetic either way).
    const std::size_t shift = made.points.size() - (pointsTo - pointsFrom);
    if (shift != 0)
      for (std::size_t k = from + made.ends.size(); k < collider.source_ends_.size(); ++k)
        collider.source_ends_[k] += shift;
    for (b2Fixture* fixture : previous.fixtures)
      if (fixture != nullptr) {
        LogFixture(fixture);
        ToB2(collider.body_)->DestroyFixture(fixture);
      }
    return true;
  }

  static void DestroyFixtures(Collider2D& collider) {
    for (b2Fixture* fixture : ToB2(collider.fixtures_)) {
      LogFixture(fixture);
      ToB2(collider.body_)->DestroyFixture(fixture);
    }
    ClearFixtureList(collider);
  }

  static void Attach(Collider2D& collider, const Rigidbody2D* exclude) {
    FixtureListsChange();
    collider.rigidbody_ = FindRigidbody(collider, exclude);
    if (collider.rigidbody_ != nullptr) {
      collider.body_ = collider.rigidbody_->body_;
    } else {
      collider.own_body_ = FromB2(CreateBody(b2_staticBody, WorldPose(collider.GetTransform())));
      collider.body_ = collider.own_body_;
    }
    CreateFixtures(collider);
    if (collider.rigidbody_ != nullptr) collider.rigidbody_->ApplyMass();
  }

  static void Detach(Collider2D& collider) {
    FixtureListsChange();
    if (collider.body_ == nullptr) return;
    DestroyFixtures(collider);
    if (collider.own_body_ != nullptr) State().world->DestroyBody(ToB2(collider.own_body_));
    Rigidbody2D* rigidbody = collider.rigidbody_;
    collider.own_body_ = nullptr;
    collider.body_ = nullptr;
    collider.rigidbody_ = nullptr;
    if (rigidbody != nullptr && rigidbody->body_ != nullptr) rigidbody->ApplyMass();
  }

  static void Forget(Collider2D& collider) {
    FixtureListsChange();
    ClearFixtureList(collider);
    collider.own_body_ = nullptr;
    collider.body_ = nullptr;
    collider.rigidbody_ = nullptr;
    collider.in_world_ = false;
  }
  static void Forget(Rigidbody2D& body) { body.body_ = nullptr; }

  // A change beyond rounding: the axes are compared at their own scale, and the origin at the
  // body's distance from the world's origin, which its positions were rounded at.
  // Per float i: |m[i] - held[i]| > std::max(kPositionTolerance, kRounding * scale), the scale being
  // std::max(|m[i]|, |held[i]|) for the axes and `place` for the origin; four and two to a register
  // (a lane's max gives what std::max gives, NaN included).
  static bool SignatureChanged(const Collider2D& collider, const Pose& body) {
    const Mapping mapping = MappingOf(collider, body);
    const Vector2 at = body.position;
    const float place = std::max(std::fabs(at.x), std::fabs(at.y));
    const __m128 sign = _mm_set1_ps(-0.0f);
    const auto beyond = [&](__m128 now, __m128 held, __m128 scale) {
      const __m128 tolerance = _mm_max_ps(_mm_mul_ps(_mm_set1_ps(kRounding), scale), _mm_set1_ps(kPositionTolerance));
      return _mm_movemask_ps(_mm_cmpgt_ps(_mm_andnot_ps(sign, _mm_sub_ps(now, held)), tolerance));
    };
    const __m128 axes = _mm_loadu_ps(mapping.m);
    const __m128 heldAxes = _mm_loadu_ps(collider.signature_);
    const __m128 axesScale = _mm_max_ps(_mm_andnot_ps(sign, heldAxes), _mm_andnot_ps(sign, axes));
    const auto originOf = [](const float* m) { return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(m + 4))); };
    return (beyond(axes, heldAxes, axesScale) |
            (beyond(originOf(mapping.m), originOf(collider.signature_), _mm_set1_ps(place)) & 0b11)) != 0;
  }

  static void SyncBody(WorldState& state, Rigidbody2D& rigidbody) {
    const Pose pose = WorldPose(rigidbody.GetTransform());
    if (SamePose(pose, rigidbody.synced_position_, rigidbody.synced_rotation_)) return;
    ChangeScope scope(state);
    MoveBody(state, ToB2(rigidbody.body_), pose.position, pose.degrees);
    if (ToB2(rigidbody.body_)->GetType() != b2_staticBody) ToB2(rigidbody.body_)->SetAwake(true);
    rigidbody.synced_position_ = pose.position;
    rigidbody.synced_rotation_ = pose.degrees;
  }

  // The body's pose is worked out once: a moving collider is synced at nearly every query.
  static void SyncCollider(WorldState& state, Collider2D& collider) {
    ChangeScope scope(state);
    const Pose pose = BodyPose(collider);
    if (collider.own_body_ != nullptr) {
      const Pose current{FromB2(ToB2(collider.own_body_)->GetPosition()), ToB2(collider.own_body_)->GetAngle() * kRadToDeg};
      if (!SamePose(current, pose.position, pose.degrees)) {
        MoveBody(state, ToB2(collider.own_body_), pose.position, pose.degrees);
        if (collider.pending_) state.pending_union_kept = false;  // its change's box moved with it
      }
    }
    if (SignatureChanged(collider, pose)) {
      DestroyFixtures(collider);
      CreateFixtures(collider);
      if (collider.rigidbody_ != nullptr) collider.rigidbody_->ApplyMass();
    }
  }

  static void WriteBack(Rigidbody2D& rigidbody) {
    b2Body* body = ToB2(rigidbody.body_);
    if (body->GetType() == b2_staticBody || !body->IsAwake()) return;
    const Vector2 position = FromB2(body->GetPosition());
    const float degrees = body->GetAngle() * kRadToDeg;
    if (SamePose({position, degrees}, rigidbody.synced_position_, rigidbody.synced_rotation_)) return;
    Transform& transform = rigidbody.GetTransform();
    const float z = transform.GetPosition().z;
    transform.SetPositionAndRotation(Vector3(position.x, position.y, z), degrees);
    rigidbody.synced_position_ = transform.GetPosition().XY();
    rigidbody.synced_rotation_ = transform.GetRotation();
  }

  static void InitBody(Rigidbody2D& rigidbody) {
    const Pose pose = WorldPose(rigidbody.GetTransform());
    b2BodyDef def;
    switch (rigidbody.body_type_) {
      case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
      case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
      case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = ToB2(pose.position);
    def.angle = pose.degrees * kDegToRad;
    def.linearVelocity = ToB2(rigidbody.velocity_);
    def.angularVelocity = rigidbody.angular_velocity_ * kDegToRad;
    def.gravityScale = rigidbody.gravity_scale_;
    def.linearDamping = rigidbody.linear_damping_;
    def.angularDamping = rigidbody.angular_damping_;
    def.fixedRotation = rigidbody.fixed_rotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rigidbody);
    rigidbody.body_ = FromB2(State().world->CreateBody(&def));
    rigidbody.synced_position_ = pose.position;
    rigidbody.synced_rotation_ = pose.degrees;
  }

  static void SaveBodyState(Rigidbody2D& rigidbody) {
    rigidbody.velocity_ = FromB2(ToB2(rigidbody.body_)->GetLinearVelocity());
    rigidbody.angular_velocity_ = ToB2(rigidbody.body_)->GetAngularVelocity() * kRadToDeg;
  }

  static Rigidbody2D* RigidbodyOf(const Collider2D& collider) { return collider.rigidbody_; }
  static bool IsPending(const Collider2D& collider) { return collider.pending_; }
  static void Joined(Collider2D& collider, std::uint64_t order) { collider.join_order_ = order; }
  static void SetInWorld(Collider2D& collider, bool inWorld) { collider.in_world_ = inWorld; }
};

void Access::AddCollider(Collider2D& collider) {
  ChangeScope changes;
  PhysicsWorld::Install();
  auto& state = State();
  if (collider.body_ != nullptr) return;
  Internals::SetInWorld(collider, true);
  Internals::Joined(collider, ++state.joins);
  state.colliders.push_back(&collider);
  state.collider_stamps.push_back({&collider.GetTransform(), 0});
  state.layers_sorted = false;
  state.synced_stamp = 0;
  Internals::Attach(collider, nullptr);
}

void Access::RemoveCollider(Collider2D& collider) {
  ChangeScope changes;
  auto& state = State();
  auto found = std::find(state.colliders.begin(), state.colliders.end(), &collider);
  if (found == state.colliders.end()) return;
  // Its last shapes go as they would have had they been made at once.
  Flush(collider);
  state.collider_stamps.erase(state.collider_stamps.begin() + (found - state.colliders.begin()));
  state.layers_sorted = false;
  state.colliders.erase(found);
  Internals::Detach(collider);
  Internals::SetInWorld(collider, false);
}

void Access::RebuildCollider(Collider2D& collider) {
  ChangeScope changes;
  if (collider.body_ == nullptr) return;
  Internals::RebuildFixtures(collider);
  if (collider.rigidbody_ != nullptr) collider.rigidbody_->ApplyMass();
}

void Access::RebuildColliderPoints(PolygonCollider2D& collider, std::size_t first, std::size_t last) {
  ChangeScope changes;
  if (collider.body_ == nullptr) return;
  if (!Internals::RebuildPolygonPoints(collider, first, last)) Internals::RebuildFixtures(collider);
  if (collider.rigidbody_ != nullptr) collider.rigidbody_->ApplyMass();
}

void Access::AddBody(Rigidbody2D& body) {
  ChangeScope changes;
  PhysicsWorld::Install();
  auto& state = State();
  if (body.body_ != nullptr) return;
  Internals::InitBody(body);
  Internals::FixtureListsChange();
  state.bodies.push_back(&body);
  state.body_stamps.push_back({&body.GetTransform(), 0});
  state.synced_stamp = 0;
  // Colliders already in the world that belong to this body now move over to it.
  for (Collider2D* collider : state.colliders) {
    if (Internals::FindRigidbody(*collider, nullptr) != &body || Internals::RigidbodyOf(*collider) == &body) continue;
    Internals::Detach(*collider);
    Internals::Attach(*collider, nullptr);
  }
  body.ApplyMass();
}

void Access::RemoveBody(Rigidbody2D& body) {
  ChangeScope changes;
  auto& state = State();
  auto found = std::find(state.bodies.begin(), state.bodies.end(), &body);
  if (found == state.bodies.end()) return;
  Internals::SaveBodyState(body);
  for (Collider2D* collider : state.colliders) {
    if (Internals::RigidbodyOf(*collider) != &body) continue;
    Internals::Detach(*collider);
    Internals::Attach(*collider, &body);
  }
  found = std::find(state.bodies.begin(), state.bodies.end(), &body);
  state.body_stamps.erase(state.body_stamps.begin() + (found - state.bodies.begin()));
  Internals::FixtureListsChange();
  state.bodies.erase(found);
  state.world->DestroyBody(ToB2(body.body_));
  Internals::Forget(body);
}

void Access::RefreshBody(Rigidbody2D& body) {
  // A new body type or flags: rebuild the body with its colliders.
  if (body.body_ == nullptr) return;
  RemoveBody(body);
  AddBody(body);
}

bool Access::DeferColliderPoints(PolygonCollider2D& collider, std::span<const Vector2> points, std::size_t first,
                                 std::size_t last, bool topsRiseInX) {
  return Internals::Defer(collider, points, first, last, topsRiseInX);
}

void Access::Flush(const Collider2D& collider) {
  if (Internals::IsPending(collider)) Internals::MakePending(const_cast<Collider2D&>(collider));
}

void Access::DropPending(Collider2D& collider) { Internals::DropPending(collider); }

void Access::FlushAround(const Rigidbody2D& body) {
  if (State().pending_paths.empty() || body.body_ == nullptr) return;
  const b2BroadPhase& broadPhase = State().world->GetContactManager().m_broadPhase;
  for (const b2Fixture* fixture = ToB2(body.body_)->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    for (int child = 0; child < fixture->GetShape()->GetChildCount() && ToB2(body.body_)->IsEnabled(); ++child) {
      const auto& proxy = *reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(child));
      Internals::MakePendingAround(broadPhase.GetFatAABB(proxy.proxyId));
    }
}

// Access::AutoSync, in line in this file's queries: a battle asks it about a million times.
[[gnu::always_inline]] static inline void SyncBeforeQuery(WorldState& state) {
  if (!state.auto_sync || state.stepping) return;
  SyncIfMoved(state);
}
[[gnu::always_inline]] static inline void SyncBeforeQuery() { SyncBeforeQuery(State()); }

void Access::AutoSync() { SyncBeforeQuery(); }

void Access::SetDropStaticMoves(bool on) { State().drop_static_moves = on; }

void Access::ForgetSyncs() {
  auto& state = State();
  for (auto* list : {&state.body_stamps, &state.collider_stamps})
    for (WorldState::Synced& entry : *list) entry.stamp = 0;
  state.synced_stamp = 0;
}

void AddContactAdapter(std::type_index type, ContactAdapter adapter) {
  auto& adapters = State().adapters;
  for (auto& [existing, function] : adapters)
    if (existing == type) {
      function = std::move(adapter);
      return;
    }
  adapters.emplace_back(type, std::move(adapter));
}

}  // namespace physics_detail

using physics_detail::Internals;

namespace {

// --- contact callbacks ---

void Deliver(Collider2D& receiver, ContactCall2D call, const Collision2D* collision, Collider2D* other) {
  // The collider's object, then its body's when that is another one.
  GameObject* objects[2];
  int count = 0;
  GameObject* own = receiver.TryGetGameObject();
  if (own != nullptr) objects[count++] = own;
  if (Rigidbody2D* body = receiver.GetAttachedRigidbody())
    if (GameObject* owner = body->TryGetGameObject(); owner != nullptr && owner != own) objects[count++] = owner;
  for (GameObject* object : std::span(objects, static_cast<std::size_t>(count))) {
    std::vector<std::shared_ptr<Component>> components(object->GetAllComponents().begin(),
                                                       object->GetAllComponents().end());
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      try {
        if (auto* target = component_cast::Cast<IContactReceiver2D>(component.get())) {
          switch (call) {
            case ContactCall2D::CollisionEnter: target->OnCollisionEnter2D(collision); break;
            case ContactCall2D::CollisionExit: target->OnCollisionExit2D(collision); break;
            case ContactCall2D::TriggerEnter: target->OnTriggerEnter2D(other); break;
            case ContactCall2D::TriggerExit: target->OnTriggerExit2D(other); break;
          }
          continue;
        }
        for (const auto& [type, adapter] : State().adapters)
          if (adapter(*component, call, collision, other)) break;
      } catch (...) {
        LogCurrentException();
      }
    }
  }
}

Collision2D MakeCollision(Collider2D& self, Collider2D& other, const PendingPair& pair, bool selfIsA, bool enter) {
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.rigidbody = other.GetAttachedRigidbody();
  collision.otherRigidbody = self.GetAttachedRigidbody();
  collision.gameObject = other.TryGetGameObject();
  if (enter) {
    collision.contacts = pair.contacts;
    // Stored normals point from a toward b; the receiver wants them toward itself.
    if (selfIsA)
      for (auto& contact : collision.contacts) contact.normal = -contact.normal;
    collision.relativeVelocity = selfIsA ? pair.relative_velocity : -pair.relative_velocity;
  }
  return collision;
}

void DispatchContacts() {
  auto& state = State();
  std::vector<PairKey> order;
  std::map<PairKey, PendingPair> batch;
  order.swap(state.pending_order);
  batch.swap(state.pending);
  struct Call {
    PendingPair* pair;
    bool enter;
  };
  std::vector<Call> calls;
  // Decide every pair first: callbacks may change the world.
  for (const PairKey& key : order) {
    PendingPair& pair = batch[key];
    const bool touching = state.touching.count(key) != 0;
    const bool reported = state.reported.count(key) != 0;
    if (!pair.a || !pair.b) {
      state.reported.erase(key);
      continue;
    }
    if (touching && !reported) {
      state.reported.insert(key);
      calls.push_back({&pair, true});
    } else if (!touching && reported) {
      state.reported.erase(key);
      calls.push_back({&pair, false});
    } else if (!touching && pair.began) {
      calls.push_back({&pair, true});
      calls.push_back({&pair, false});
    }
  }
  for (const Call& call : calls) {
    auto a = call.pair->a.Lock();
    auto b = call.pair->b.Lock();
    if (!a || !b) continue;
    if (call.pair->trigger) {
      const ContactCall2D kind = call.enter ? ContactCall2D::TriggerEnter : ContactCall2D::TriggerExit;
      Deliver(*a, kind, nullptr, b.get());
      Deliver(*b, kind, nullptr, a.get());
    } else {
      const ContactCall2D kind = call.enter ? ContactCall2D::CollisionEnter : ContactCall2D::CollisionExit;
      const Collision2D forA = MakeCollision(*a, *b, *call.pair, true, call.enter);
      Deliver(*a, kind, &forA, b.get());
      const Collision2D forB = MakeCollision(*b, *a, *call.pair, false, call.enter);
      Deliver(*b, kind, &forB, a.get());
    }
  }
}

// --- queries ---

// Found-fixture lists kept per thread between queries, one per nesting level (a visit may query
// again), so a query allocates nothing once they have grown.
class FoundLists {
 public:
  FoundLists() : list_(Take()) { list_.clear(); }
  ~FoundLists() { --Depth(); }
  FoundLists(const FoundLists&) = delete;
  FoundLists& operator=(const FoundLists&) = delete;
  std::vector<b2Fixture*>& Get() noexcept { return list_; }

 private:
  static std::size_t& Depth() {
    thread_local std::size_t depth = 0;
    return depth;
  }
  static std::vector<b2Fixture*>& Take() {
    thread_local std::deque<std::vector<b2Fixture*>> lists;  // a deque keeps the outer levels' lists in place
    std::size_t& depth = Depth();
    if (depth == lists.size()) lists.emplace_back();
    return lists[depth++];
  }
  std::vector<b2Fixture*>& list_;
};

// The query box for LeafMeets: its upper bound, then its lower bound negated.
inline __m128 MeetingQuery(const b2AABB& query) {
  return _mm_setr_ps(query.upperBound.x, query.upperBound.y, -query.lowerBound.x, -query.lowerBound.y);
}

// b2TestOverlap(fat, query) with the query from MeetingQuery, its four tests in one compare: fat's
// lower corner above the query's upper one, or the query's lower corner above fat's upper one, the
// latter as the negated uppers the other way round. b2TestOverlap asks whether a difference is above
// zero: x - y > 0 is x > y for floats (infinities and NaN included), and negation is exact.
inline bool LeafMeets(const b2AABB& fat, __m128 query) {
  static_assert(sizeof(b2AABB) == 4 * sizeof(float));  // lowerBound, then upperBound
  const __m128 flip = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
  const __m128 box = _mm_xor_ps(_mm_loadu_ps(&fat.lowerBound.x), flip);
  return _mm_movemask_ps(_mm_cmpgt_ps(box, query)) == 0;
}

// The broad phase's tree walked as b2DynamicTree::Query walks it (the same leaves in the same order),
// without a virtual call per fixture.
void CollectFixtures(const b2BroadPhase& broadPhase, const b2AABB& box, std::vector<b2Fixture*>& found) {
  const b2DynamicTree& tree = broadPhase.*Exposed(TreeOf{});
  const b2TreeNode* nodes = tree.*Exposed(TreeNodesOf{});
  const std::int32_t root = tree.*Exposed(TreeRootOf{});
  if (root == b2_nullNode) return;
  // The walk keeps at most a node's height plus one waiting; Box2D keeps its tree balanced, so this
  // is a few dozen. A taller tree takes Box2D's own walk, whose stack grows.
  constexpr std::int32_t kStack = 256;
  if (nodes[root].height >= kStack - 1) {
    struct Callback {
      const b2BroadPhase& broadPhase;
      std::vector<b2Fixture*>& found;
      bool QueryCallback(std::int32_t proxyId) {
        found.push_back(static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture);
        return true;
      }
    } callback{broadPhase, found};
    broadPhase.Query(&callback, box);
    return;
  }
  const __m128 query = MeetingQuery(box);
  const auto meets = [query](const b2TreeNode* node) { return LeafMeets(node->aabb, query); };
  // Both children are tested as their parent is taken (their two loads overlap), and only those that
  // meet the box wait: the same nodes go down in the same order. The pushes stay branches: made
  // branch-free, the next node taken waited on the child's box. A waiting node's children may lie on
  // the line after its box.
  const b2TreeNode* stack[kStack];
  std::int32_t waiting = 0;
  if (!meets(nodes + root)) return;
  stack[waiting++] = nodes + root;
  while (waiting > 0) {
    const b2TreeNode* node = stack[--waiting];
    if (node->IsLeaf()) {
      found.push_back(static_cast<const b2FixtureProxy*>(node->userData)->fixture);
      continue;
    }
    const b2TreeNode* first = nodes + node->child1;
    const b2TreeNode* second = nodes + node->child2;
    const bool firstMeets = meets(first);
    const bool secondMeets = meets(second);
    if (firstMeets) {
      __builtin_prefetch(reinterpret_cast<const char*>(first) + sizeof(b2TreeNode) - 1);
      stack[waiting++] = first;
    }
    if (secondMeets) stack[waiting++] = second;
  }
}

template <class Visit>
void QueryFixtures(const b2AABB& box, Visit&& visit) {
  FoundLists lists;
  CollectFixtures(State().world->GetContactManager().m_broadPhase, box, lists.Get());
  for (b2Fixture* fixture : lists.Get()) visit(fixture);
}

Vector2 Normalized(Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-12f ? v / length : Vector2{};
}

float NormalAngle(Vector2 normal) {
  float degrees = std::atan2(normal.y, normal.x) * kRadToDeg;
  if (degrees < 0) degrees += 360.0f;
  return degrees;
}

// Keeps each collider's nearest hit, then sorts nearest first (stable for ties).
class HitCollector {
 public:
  HitCollector(const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) : filter_(filter), out_(results) {
    out_.clear();
  }
  bool Wants(const Collider2D* collider) const { return collider != nullptr && filter_.Accepts(*collider); }
  void Add(const RaycastHit2D& hit) {
    if (filter_.useNormalAngle && !filter_.AcceptsNormal(hit.normal)) return;
    const std::size_t at = Find(hit.collider);
    if (at == out_.size()) {
      out_.push_back(hit);
    } else if (hit.distance < out_[at].distance) {
      out_[at] = hit;
    }
  }
  int Finish() {
    const auto nearer = [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; };
    if (out_.size() <= kFewHits) {
      // The same order as the stable sort below, without its buffer.
      for (std::size_t i = 1; i < out_.size(); ++i)
        for (std::size_t j = i; j > 0 && nearer(out_[j], out_[j - 1]); --j) std::swap(out_[j], out_[j - 1]);
    } else {
      std::stable_sort(out_.begin(), out_.end(), nearer);
    }
    return static_cast<int>(out_.size());
  }

 private:
  // A cast meets a few colliders: a look through them costs less than a map until there are many.
  static constexpr std::size_t kFewHits = 16;
  std::size_t Find(const Collider2D* collider) {
    if (index_.empty()) {
      for (std::size_t i = 0; i < out_.size(); ++i)
        if (out_[i].collider == collider) return i;
      if (out_.size() < kFewHits) return out_.size();
      for (std::size_t i = 0; i < out_.size(); ++i) index_.emplace(out_[i].collider, i);
    }
    auto [entry, inserted] = index_.try_emplace(collider, out_.size());
    return entry->second;
  }

  const ContactFilter2D& filter_;
  std::vector<RaycastHit2D>& out_;
  std::unordered_map<const Collider2D*, std::size_t> index_;  // once there are many
};

b2AABB PointBox(Vector2 p, float margin) {
  b2AABB box;
  box.lowerBound = {p.x - margin, p.y - margin};
  box.upperBound = {p.x + margin, p.y + margin};
  return box;
}

// The nearest point of one fixture child to `point`, and its distance (0 inside solids).
std::pair<Vector2, float> NearestOn(const b2Fixture* fixture, int child, Vector2 point) {
  const b2Shape* shape = fixture->GetShape();
  if (shape->GetType() != b2Shape::e_edge && shape->GetType() != b2Shape::e_chain && fixture->TestPoint(ToB2(point)))
    return {point, 0.0f};
  b2CircleShape probe;
  probe.m_radius = 0.0f;
  b2DistanceInput input;
  input.proxyA.Set(shape, child);
  input.proxyB.Set(&probe, 0);
  input.transformA = fixture->GetBody()->GetTransform();
  input.transformB = PoseAt(ToB2(point), 0.0f);
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  Vector2 nearest = FromB2(output.pointA);
  float distance = output.distance;
  if (shape->GetType() == b2Shape::e_circle) {
    const float radius = shape->m_radius;
    if (distance <= radius) return {point, 0.0f};
    nearest = nearest + (point - nearest) * (radius / distance);
    distance -= radius;
  }
  return {nearest, distance};
}

int ShapeCastAll(const b2Shape& cast, Vector2 origin, float angle, Vector2 direction, float distance,
                 const ContactFilter2D& filter, std::vector<RaycastHit2D>& results, const Collider2D* ignored) {
  physics_detail::SyncBeforeQuery();
  HitCollector hits(filter, results);
  const Vector2 dir = Normalized(direction);
  const float length = (dir == Vector2{} || !(distance > 0.0f)) ? 0.0f : std::min(distance, kUnlimitedDistance);
  const b2Transform castTransform = PoseAt(ToB2(origin), angle * kDegToRad);
  b2AABB start, end;
  cast.ComputeAABB(&start, castTransform, 0);
  const b2Transform endTransform = PoseAt(ToB2(origin + dir * length), angle * kDegToRad);
  cast.ComputeAABB(&end, endTransform, 0);
  b2AABB swept;
  swept.Combine(start, end);
  Internals::MakePendingNear(swept);
  b2DistanceProxy castProxy;
  castProxy.Set(&cast, 0);
  QueryFixtures(swept, [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    // Each collider keeps its own hit and the sort is stable, so leaving one out moves no other.
    if (collider == ignored || !hits.Wants(collider)) return;
    const b2Transform& bodyTransform = fixture->GetBody()->GetTransform();
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      b2DistanceProxy target;
      target.Set(fixture->GetShape(), child);
      b2DistanceInput overlapInput;
      overlapInput.proxyA = target;
      overlapInput.proxyB = castProxy;
      overlapInput.transformA = bodyTransform;
      overlapInput.transformB = castTransform;
      overlapInput.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput overlap;
      b2Distance(&overlap, &cache, &overlapInput);
      if (overlap.distance <= 10.0f * b2_epsilon) {
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = NearestOn(fixture, child, origin).first;
        hit.normal = -dir;
        hit.centroid = origin;
        hits.Add(hit);
        continue;
      }
      if (length <= 0.0f) continue;
      b2ShapeCastInput input;
      input.proxyA = target;
      input.proxyB = castProxy;
      input.transformA = bodyTransform;
      input.transformB = castTransform;
      input.translationB = ToB2(dir * length);
      b2ShapeCastOutput output;
      if (!b2ShapeCast(&output, &input)) continue;
      RaycastHit2D hit;
      hit.collider = collider;
      hit.point = FromB2(output.point);
      hit.normal = Normalized(FromB2(output.normal));
      if (hit.normal.x * dir.x + hit.normal.y * dir.y > 0.0f) hit.normal = -hit.normal;
      hit.fraction = output.lambda;
      hit.distance = output.lambda * length;
      hit.centroid = origin + dir * hit.distance;
      hits.Add(hit);
    }
  });
  const int count = hits.Finish();
  for (auto& hit : results) hit.fraction = length > 0.0f ? hit.distance / length : 0.0f;
  return count;
}

// Fixtures an overlap query limited to some layers looks at one by one before it asks the tree.
constexpr int kFewFixtures = 24;

// What a layer-limited overlap does with a fixture whose leaf touches its box.
// kNextFixture: the collider is accepted, this fixture misses; kFound: the collider is a result.
enum class LeafTouch { kNextFixture, kNextCollider, kAskTheTree, kFound };

// Out of line and seldom called, so the walk over the layers keeps its values in registers (nothing
// of it is passed by address).
[[gnu::noinline]] LeafTouch TestTouchingLeaf(const b2Shape& shape, const b2Transform& transform,
                                             const ContactFilter2D& filter, const b2Fixture& fixture,
                                             const Collider2D& collider, bool accepted, bool foundOne) {
  if (!accepted && !filter.Accepts(collider)) return LeafTouch::kNextCollider;
  if (!b2TestOverlap(&shape, 0, fixture.GetShape(), 0, transform, fixture.GetBody()->GetTransform()))
    return LeafTouch::kNextFixture;
  return foundOne ? LeafTouch::kAskTheTree : LeafTouch::kFound;
}

// The layer's colliders and their leaves made again.
[[gnu::noinline]] void MakeFlatLayer(WorldState& state, WorldState::FlatLayer& flat, int layer) {
  flat.colliders.clear();
  flat.leaves.clear();
  // Room for every leaf first: the colliders point into the list.
  std::size_t leaves = 0;
  for (const Collider2D* collider : state.on_layer[layer])
    for ([[maybe_unused]] const b2Fixture* fixture : Access::BuiltFixturesOf(*collider)) ++leaves;
  flat.leaves.reserve(leaves);
  for (Collider2D* collider : state.on_layer[layer]) {
    WorldState::LayerCollider& entry = flat.colliders.emplace_back();
    entry.collider = collider;
    entry.rigidbody = collider->GetAttachedRigidbody();
    entry.first = flat.leaves.data() + flat.leaves.size();
    for (const b2Fixture* fixture : Access::BuiltFixturesOf(*collider)) {
      WorldState::LayerLeaf& leaf = flat.leaves.emplace_back();
      leaf.fixture = fixture;
      if (!fixture->GetBody()->IsEnabled()) {
        leaf.kind = WorldState::LeafKind::kOutOfTree;
      } else if (fixture->GetType() == b2Shape::e_chain) {
        leaf.kind = WorldState::LeafKind::kChain;
      } else {
        // The fixture's one proxy, whose first member is the AABB GetAABB hands out.
        leaf.proxy = reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(0))->proxyId;
      }
    }
    entry.end = flat.leaves.data() + flat.leaves.size();
  }
  flat.sorts = state.sorts;
  flat.fixture_lists = state.fixture_lists;
}

// The layer's colliders and their leaves, made again if the lists or any fixture list changed since.
inline const WorldState::FlatLayer& FlatLayerOf(WorldState& state, int layer) {
  WorldState::FlatLayer& flat = state.flat_layers[layer];
  if (flat.sorts != state.sorts || flat.fixture_lists != state.fixture_lists) MakeFlatLayer(state, flat, layer);
  return flat;
}

// One layer of OverlapOnLayers' walk; false when the tree must answer. `kCounted`: the leaves looked at
// are counted against kFewFixtures (when the layers hold fewer leaves in all, the count cannot run out).
// `kSkips`: a collider (and the others on its rigidbody) is left out.
template <bool kCounted, bool kSkips>
[[gnu::always_inline]] inline bool WalkLayer(const WorldState::FlatLayer& flat, const b2TreeNode* nodes,
                                             __m128 query, const b2Shape& shape, const b2Transform& transform,
                                             const ContactFilter2D& filter, const Collider2D* skip,
                                             const Rigidbody2D* skipBody, int& looked, Collider2D*& found) {
  for (const WorldState::LayerCollider& entry : flat.colliders) {
    if (kSkips && entry.collider == skip) continue;
    if (kSkips && skipBody != nullptr && entry.rigidbody == skipBody) continue;
    bool accepted = false;  // asked once a leaf touches: a depth test reads the transform
    // Pending changes lie outside the box (the query made those inside).
    for (const WorldState::LayerLeaf* leaf = entry.first; leaf != entry.end; ++leaf) {
      if (kCounted && ++looked > kFewFixtures) return false;
      if (leaf->kind != WorldState::LeafKind::kInTree) {
        if (leaf->kind == WorldState::LeafKind::kChain) return false;  // the one shape of several children
        continue;
      }
      if (!LeafMeets(nodes[leaf->proxy].aabb, query)) continue;
      const LeafTouch touch =
          TestTouchingLeaf(shape, transform, filter, *leaf->fixture, *entry.collider, accepted, found != nullptr);
      if (touch == LeafTouch::kNextFixture) {
        accepted = true;
        continue;
      }
      if (touch == LeafTouch::kAskTheTree) return false;
      if (touch == LeafTouch::kFound) found = entry.collider;
      break;
    }
  }
  return true;
}

// The answer of an overlap query limited to some layers, from the colliders on those layers when they
// have few fixtures: each fixture whose leaf in the tree touches the box is tested, as the tree's
// query would. The world's order only matters between two results, so false (results left empty) when
// two or more colliders overlap, or when there are many fixtures to look at: the tree answers then.
bool OverlapOnLayers(const b2Shape& shape, const b2Transform& transform, const b2AABB& box,
                     const ContactFilter2D& filter, std::vector<Collider2D*>& results, const Collider2D* skip) {
  if (!filter.useLayerMask) return false;
  auto& state = State();
  const b2BroadPhase& broadPhase = state.world->GetContactManager().m_broadPhase;
  if (!state.layers_sorted || state.sorted_at != LayerChanges()) {
    for (auto& list : state.on_layer) list.clear();
    for (Collider2D* collider : state.colliders) {
      const int layer = collider->GetLayer();
      if (layer >= 0 && layer < PhysicsWorld::kLayerCount) state.on_layer[layer].push_back(collider);
    }
    state.layers_sorted = true;
    state.sorted_at = LayerChanges();
    ++state.sorts;
  }
  Collider2D* found = nullptr;
  int looked = 0;
  const Rigidbody2D* skipBody = skip != nullptr ? skip->GetAttachedRigidbody() : nullptr;
  const __m128 query = MeetingQuery(box);
  std::size_t leaves = 0;
  for (std::uint32_t layers = filter.layerMask; layers != 0; layers &= layers - 1)
    leaves += FlatLayerOf(state, std::countr_zero(layers)).leaves.size();
  const bool counted = leaves > static_cast<std::size_t>(kFewFixtures);
  // The tree's nodes, whose first member is the fat AABB GetFatAABB hands out: leaf p is nodes[p].
  const auto* const nodes = reinterpret_cast<const b2TreeNode*>(&broadPhase.GetFatAABB(0));
  for (std::uint32_t layers = filter.layerMask; layers != 0; layers &= layers - 1) {
    const WorldState::FlatLayer& flat = state.flat_layers[std::countr_zero(layers)];
    const auto walk = [&](auto counts, auto skips) {
      return WalkLayer<decltype(counts)::value, decltype(skips)::value>(flat, nodes, query, shape, transform, filter,
                                                                          skip, skipBody, looked, found);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    const bool done = skip != nullptr ? (counted ? walk(Yes{}, Yes{}) : walk(No{}, Yes{}))
                                      : (counted ? walk(Yes{}, No{}) : walk(No{}, No{}));
    if (!done) return false;
  }
  if (found != nullptr) results.push_back(found);
  return true;
}

int OverlapShape(const b2Shape& shape, const b2Transform& transform, const ContactFilter2D& filter,
                 std::vector<Collider2D*>& results, const Collider2D* skip = nullptr) {
  results.clear();
  b2AABB box;
  shape.ComputeAABB(&box, transform, 0);
  Internals::MakePendingNear(box);
  if (OverlapOnLayers(shape, transform, box, filter, results, skip)) return static_cast<int>(results.size());
  QueryFixtures(box, [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    // The results are the colliders seen: an overlap query finds a few.
    if (collider == nullptr || collider == skip || std::find(results.begin(), results.end(), collider) != results.end() ||
        !filter.Accepts(*collider))
      return;
    if (skip != nullptr && skip->GetAttachedRigidbody() != nullptr &&
        collider->GetAttachedRigidbody() == skip->GetAttachedRigidbody())
      return;
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(&shape, 0, fixture->GetShape(), child, transform, fixture->GetBody()->GetTransform())) {
        results.push_back(collider);
        return;
      }
    }
  });
  return static_cast<int>(results.size());
}

b2PolygonShape BoxShape(Vector2 size, bool shrinkBySkin) {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (shrinkBySkin) {
    // The polygon skin would make the box larger than asked.
    hx = std::max(hx - b2_polygonRadius, 0.5f * b2_linearSlop);
    hy = std::max(hy - b2_polygonRadius, 0.5f * b2_linearSlop);
  }
  b2PolygonShape shape;
  shape.SetAsBox(std::max(hx, 0.5f * b2_linearSlop), std::max(hy, 0.5f * b2_linearSlop));
  return shape;
}

}  // namespace

// --- ContactFilter2D ---

bool ContactFilter2D::Accepts(const Collider2D& collider) const {
  if (!useTriggers && collider.IsTrigger()) return false;
  if (useLayerMask) {
    const int layer = collider.GetLayer();
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount || (layerMask >> layer & 1u) == 0) return false;
  }
  if (useDepth) {
    const float depth = collider.GetDepth();
    const bool inside = depth >= minDepth && depth <= maxDepth;
    if (inside == useOutsideDepth) return false;
  }
  return true;
}

bool ContactFilter2D::AcceptsNormal(Vector2 normal) const {
  if (!useNormalAngle) return true;
  const float angle = NormalAngle(normal);
  const bool inside = angle >= minNormalAngle && angle <= maxNormalAngle;
  return inside != useOutsideNormalAngle;
}

void to_json(nlohmann::json& json, const ContactFilter2D& filter) {
  json = {{"useTriggers", filter.useTriggers},
          {"useLayerMask", filter.useLayerMask},
          {"layerMask", filter.layerMask},
          {"useDepth", filter.useDepth},
          {"useOutsideDepth", filter.useOutsideDepth},
          {"minDepth", filter.minDepth},
          {"maxDepth", filter.maxDepth},
          {"useNormalAngle", filter.useNormalAngle},
          {"useOutsideNormalAngle", filter.useOutsideNormalAngle},
          {"minNormalAngle", filter.minNormalAngle},
          {"maxNormalAngle", filter.maxNormalAngle}};
}

void from_json(const nlohmann::json& json, ContactFilter2D& filter) {
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "contact filter must be an object", &json);
  auto read = [&](const char* key, auto& value) {
    if (auto found = json.find(key); found != json.end()) found->get_to(value);
  };
  read("useTriggers", filter.useTriggers);
  read("useLayerMask", filter.useLayerMask);
  read("layerMask", filter.layerMask);
  read("useDepth", filter.useDepth);
  read("useOutsideDepth", filter.useOutsideDepth);
  read("minDepth", filter.minDepth);
  read("maxDepth", filter.maxDepth);
  read("useNormalAngle", filter.useNormalAngle);
  read("useOutsideNormalAngle", filter.useOutsideNormalAngle);
  read("minNormalAngle", filter.minNormalAngle);
  read("maxNormalAngle", filter.maxNormalAngle);
}

// --- PhysicsWorld ---

void PhysicsWorld::Install() {
  auto& state = State();
  if (state.hook >= 0) return;
  state.hook = FrameLoop::AddHook(FramePhase::PhysicsStep, kStepHookOrder,
                                  [] { Step(static_cast<float>(Time::GetFixedDeltaTime())); });
}

void PhysicsWorld::Reset() {
  auto& state = State();
  for (Collider2D* collider : state.colliders) Internals::Forget(*collider);
  for (Rigidbody2D* body : state.bodies) Internals::Forget(*body);
  state.colliders.clear();
  Internals::FixtureListsChange();
  state.bodies.clear();
  state.pending_paths.clear();
  state.pending_union_kept = false;
  state.collider_stamps.clear();
  state.layers_sorted = false;
  state.body_stamps.clear();
  state.synced_stamp = 0;
  state.ResetWorld();
  LogEverything();
}

Vector2 PhysicsWorld::GetGravity() { return FromB2(State().world->GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 gravity) { State().world->SetGravity(ToB2(gravity)); }
bool PhysicsWorld::GetAutoSyncTransforms() { return State().auto_sync; }
void PhysicsWorld::SetAutoSyncTransforms(bool autoSync) { State().auto_sync = autoSync; }
int PhysicsWorld::GetVelocityIterations() { return State().velocity_iterations; }
int PhysicsWorld::GetPositionIterations() { return State().position_iterations; }
void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  State().velocity_iterations = std::max(1, velocityIterations);
  State().position_iterations = std::max(1, positionIterations);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    LogError(Format("IgnoreLayerCollision: layer out of range ({0}, {1})", layerA, layerB));
    return;
  }
  auto& matrix = State().matrix;
  if (ignore) {
    matrix[layerA] &= ~(1u << layerB);
    matrix[layerB] &= ~(1u << layerA);
  } else {
    matrix[layerA] |= 1u << layerB;
    matrix[layerB] |= 1u << layerA;
  }
  // Existing contacts between the two layers are re-filtered, on the fixtures as they are to be.
  Internals::MakeAllPending();
  for (Collider2D* collider : State().colliders) {
    const int layer = LayerOf(*collider);
    if (layer != layerA && layer != layerB) continue;
    for (b2Fixture* fixture : Access::FixturesOf(*collider)) fixture->Refilter();
  }
  State().refilter_pending = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return (State().matrix[layerA] >> layerB & 1u) == 0;
}

std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return State().matrix[layer];
}

void PhysicsWorld::SetLayerCollisionMask(int layer, std::uint32_t mask) {
  if (layer < 0 || layer >= kLayerCount) return;
  for (int other = 0; other < kLayerCount; ++other) IgnoreLayerCollision(layer, other, (mask >> other & 1u) == 0);
}

namespace {

// Syncs, in joining order, the entries whose chain stamp moved on. A transform keeps its chain stamp
// until a link changes, so an entry that did not move costs one kept read (most never move, and every
// query syncs first). Between two syncs the scan keeps the list in hand; after one it reads it afresh.
// In line: both scans share SyncChanged's one frame, entered once per sync.
template <class T, class Sync>
[[gnu::always_inline]] inline void SyncMoved(const std::vector<T*>& items, std::vector<WorldState::Synced>& stamps,
                                             Sync&& sync) {
  for (std::size_t i = 0;; ++i) {
    const WorldState::Synced* const entries = stamps.data();
    const std::size_t count = stamps.size();
    if (i >= count) return;
    // Two entries a turn, walked by pointer to the end of the pairs: the loop's own count and test are
    // a third of the scan's cost otherwise, and an index beside the pointer did not fit in registers.
    const WorldState::Synced* at = entries + i;
    const WorldState::Synced* const pairsEnd = at + ((count - i) & ~std::size_t{1});
    std::uint64_t stamp = 0;
    for (;; at += 2) {
      if (at == pairsEnd) {
        if (pairsEnd == entries + count || (stamp = at->transform->ChainStamp()) == at->stamp) return;
        break;
      }
      if ((stamp = at[0].transform->ChainStamp()) != at[0].stamp) break;
      if ((stamp = at[1].transform->ChainStamp()) != at[1].stamp) {
        ++at;
        break;
      }
    }
    i = static_cast<std::size_t>(at - entries);
    sync(*items[i]);
    stamps[i].stamp = stamp;
  }
}

// A step in which Box2D would change nothing: no body that can move is awake, no proxy waits in the
// move buffer (so no pair can begin), no contact waits to be filtered again and no joint is there.
// Its contact update then skips every contact, no island forms, no time of impact is looked for and
// the sleeping bodies hold no force to clear. Most steps of a turn are such: everything rests while
// the tanks plan, drive and aim. Box2D would still walk every body and contact several times.
bool IsIdleStep(WorldState& state) {
  const b2World& world = *state.world;
  if (state.refilter_pending || world.GetJointCount() != 0 || world.GetSubStepping() ||
      !(world.*Exposed(StepCompleteOf{})))
    return false;
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  if (broadPhase.*Exposed(MoveCountOf{}) != 0) return false;
  // Only a body of a Rigidbody2D can be dynamic or kinematic; a collider alone has a static one. An
  // awake body counts even when switched off: it may hold a force the step would clear.
  Internals::KeepBodyLeaves(state);
  for (const WorldState::BodyLeaves& leaves : state.body_leaves) {
    const b2Body* body = leaves.body;
    if (body->GetType() != b2_staticBody && body->IsAwake()) return false;
  }
  return true;
}

// b2World::Step, or what it would leave changed when the step is idle. Box2D's step begins with the
// search for new pairs when proxies were added or moved since: it runs here first, so that whether
// the step is idle is known after it (a collider moved beside a sleeping body makes a pair, and the
// step may still be idle), and Box2D's step then finds nothing waiting. An idle step keeps its rate
// for the next step's warm start, as Box2D's does. False when idle: no body moved.
bool StepWorld(WorldState& state, float seconds) {
  b2World& world = *state.world;
  if (world.*Exposed(NewContactsOf{})) {
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    world.*Exposed(NewContactsOf{}) = false;
  }
  if (IsIdleStep(state)) {
    world.*Exposed(InvDt0Of{}) = 1.0f / seconds;
    return false;
  }
  world.Step(seconds, state.velocity_iterations, state.position_iterations);
  state.refilter_pending = false;
  return true;
}

// Out of line: most syncs find no transform changed since the last one and must not pay the set-up of
// the scan, which holds the inlined body and collider syncs.
[[gnu::noinline]] void SyncChanged(WorldState& state, std::uint64_t now) {
  SyncMoved(state.bodies, state.body_stamps, [&state](Rigidbody2D& body) { Internals::SyncBody(state, body); });
  SyncMoved(state.colliders, state.collider_stamps,
            [&state](Collider2D& collider) { Internals::SyncCollider(state, collider); });
  state.synced_stamp = now;
}

}  // namespace

void PhysicsWorld::SyncTransforms() {
  // Only what moved since it was last synced: a transform chain whose stamp is newer.
  SyncIfMoved(State());
}

void PhysicsWorld::Step(float seconds) {
  auto& state = State();
  SyncTransforms();
  Internals::MakePendingInReach();
  if (seconds > 0.0f) {
    // A body moves in the step if it is awake at its start or its end (woken by a contact on the way).
    state.awake_before.clear();
    if (state.change_log_on)
      for (const Rigidbody2D* body : state.bodies) state.awake_before.push_back(Access::BodyOf(*body)->IsAwake() ? 1 : 0);
    if (state.drop_static_moves) {
      Internals::KeepBodyLeaves(state);
      DropStaticMoves(state);
    }
    state.stepping = true;
    const bool stepped = StepWorld(state, seconds);
    state.stepping = false;
    for (std::size_t i = 0; i < state.awake_before.size(); ++i) {
      const b2Body* body = Access::BodyOf(*state.bodies[i]);
      if (body->GetType() != b2_staticBody && (state.awake_before[i] != 0 || body->IsAwake())) LogBody(body);
    }
    // After an idle step every body that could move still sleeps: nothing to write back.
    if (stepped) {
      // A copy, as a write-back may add or remove bodies; its buffer is kept for the next step.
      std::vector<Rigidbody2D*> bodies = std::move(state.write_back);
      bodies.assign(state.bodies.begin(), state.bodies.end());
      for (Rigidbody2D* body : bodies) Internals::WriteBack(*body);
      bodies.clear();
      state.write_back = std::move(bodies);
    }
  }
  DispatchContacts();
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  const ContactFilter2D& filter) {
  std::vector<RaycastHit2D> hits;
  if (RaycastAll(origin, direction, distance, filter, hits) == 0) return std::nullopt;
  return hits.front();
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                             std::vector<RaycastHit2D>& results) {
  physics_detail::SyncBeforeQuery();
  HitCollector hits(filter, results);
  const Vector2 dir = Normalized(direction);
  const float length = distance < 0.0f ? kUnlimitedDistance : std::min(distance, kUnlimitedDistance);
  {
    b2AABB reach = PointBox(origin, b2_linearSlop);
    if (dir != Vector2{} && length > 0.0f) reach.Combine(PointBox(origin + dir * length, b2_linearSlop));
    Internals::MakePendingNear(reach);
  }
  // Solids that hold the origin: Box2D's ray cast skips them.
  QueryFixtures(PointBox(origin, b2_linearSlop), [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    if (!hits.Wants(collider) || !fixture->TestPoint(ToB2(origin))) return;
    RaycastHit2D hit;
    hit.collider = collider;
    hit.point = origin;
    hit.normal = -dir;
    hit.centroid = origin;
    hits.Add(hit);
  });
  if (dir != Vector2{} && length > 0.0f) {
    struct Callback final : b2RayCastCallback {
      HitCollector* hits;
      Vector2 origin, dir;
      float length;
      float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        if (!hits->Wants(collider)) return -1.0f;
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * length;
        hit.centroid = hit.point;
        hits->Add(hit);
        return 1.0f;  // every hit, not only the nearest
      }
    } callback;
    callback.hits = &hits;
    callback.origin = origin;
    callback.dir = dir;
    callback.length = length;
    State().world->RayCast(&callback, ToB2(origin), ToB2(origin + dir * length));
  }
  return hits.Finish();
}

int PhysicsWorld::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                                const Collider2D* ignored) {
  b2CircleShape shape;
  shape.m_radius = std::max(std::fabs(radius), 0.5f * b2_linearSlop);
  return ShapeCastAll(shape, origin, 0.0f, direction, distance, filter, results, ignored);
}

int PhysicsWorld::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                             const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                             const Collider2D* ignored) {
  const b2PolygonShape shape = BoxShape(size, true);
  return ShapeCastAll(shape, origin, angle, direction, distance, filter, results, ignored);
}

std::optional<RaycastHit2D> PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                     const ContactFilter2D& filter) {
  std::vector<RaycastHit2D> hits;
  if (CircleCastAll(origin, radius, direction, distance, filter, hits) == 0) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit2D> PhysicsWorld::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                  float distance, const ContactFilter2D& filter) {
  std::vector<RaycastHit2D> hits;
  if (BoxCastAll(origin, size, angle, direction, distance, filter, hits) == 0) return std::nullopt;
  return hits.front();
}

int PhysicsWorld::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                                std::vector<Collider2D*>& results) {
  physics_detail::SyncBeforeQuery();
  b2CircleShape shape;
  shape.m_radius = std::max(std::fabs(radius), 0.5f * b2_linearSlop);
  const b2Transform transform = PoseAt(ToB2(center), 0.0f);
  return OverlapShape(shape, transform, filter, results);
}

int PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
  physics_detail::SyncBeforeQuery();
  const b2PolygonShape shape = BoxShape(size, true);
  const b2Transform transform = PoseAt(ToB2(center), angle * kDegToRad);
  return OverlapShape(shape, transform, filter, results);
}

int PhysicsWorld::OverlapArea(Vector2 a, Vector2 b, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  const Vector2 center = (a + b) * 0.5f;
  return OverlapBox(center, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, 0.0f, filter, results);
}

int PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  physics_detail::SyncBeforeQuery();
  results.clear();
  Internals::MakePendingNear(PointBox(point, b2_linearSlop));
  QueryFixtures(PointBox(point, b2_linearSlop), [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    if (collider == nullptr || !filter.Accepts(*collider) || !fixture->TestPoint(ToB2(point))) return;
    if (std::find(results.begin(), results.end(), collider) == results.end()) results.push_back(collider);
  });
  return static_cast<int>(results.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter2D& filter) {
  std::vector<Collider2D*> results;
  return OverlapPoint(point, filter, results) > 0 ? results.front() : nullptr;
}

Vector2 PhysicsWorld::ClosestPoint(Vector2 point, const Collider2D& collider) { return collider.ClosestPoint(point); }

std::uint64_t PhysicsWorld::ChangeCount() {
  physics_detail::SyncBeforeQuery();
  State().change_log_on = true;
  NoteLayerChanges();
  return State().change_count;
}

bool PhysicsWorld::ChangedAround(std::uint64_t count, Vector2 center, Vector2 size) {
  return ChangedAround(count, AreaAround(center, size));
}

PhysicsWorld::ChangeArea PhysicsWorld::AreaAround(Vector2 center, Vector2 size) {
  ChangeArea area;
  const b2Vec2 half(std::fabs(size.x) * 0.5f + b2_linearSlop, std::fabs(size.y) * 0.5f + b2_linearSlop);
  const b2Vec2 lower = ToB2(center) - half, upper = ToB2(center) + half;
  area.lower[0] = lower.x;
  area.lower[1] = lower.y;
  area.upper[0] = upper.x;
  area.upper[1] = upper.y;
  area.unbounded = !ChangeColumns(center.x - half.x, center.x + half.x, area.firstColumn, area.lastColumn);
  return area;
}

bool PhysicsWorld::ChangedAround(std::uint64_t count, const ChangeArea& area) {
  // The state read once for the whole test: every object on the ground asks this every step.
  auto& state = State();
  physics_detail::SyncBeforeQuery(state);
  NoteLayerChanges(state);
  if (!state.pending_paths.empty()) {
    // A change still pending in the box is made (and counted) first.
    b2AABB box;
    box.lowerBound.Set(area.lower[0], area.lower[1]);
    box.upperBound.Set(area.upper[0], area.upper[1]);
    Internals::MakePendingNear(box);
  }
  if (count > state.change_count || state.everything_changed > count || area.unbounded) return true;
  for (std::int64_t column = area.firstColumn; column <= area.lastColumn; ++column)
    if (state.column_changes[ColumnSlot(column)] > count) return true;
  return false;
}

// --- Collider2D queries (here for the helpers above) ---

int Collider2D::GetShapeCount() const {
  Access::Flush(*this);
  return static_cast<int>(fixtures_.size());
}

Bounds2D Collider2D::GetBounds() const {
  physics_detail::SyncBeforeQuery();
  Access::Flush(*this);
  if (fixtures_.empty()) {
    const Vector2 at = TryGetGameObject() != nullptr ? GetTransform().GetPosition().XY() : Vector2{};
    return {at, {}};
  }
  b2AABB total;
  total.lowerBound.SetZero();
  total.upperBound.SetZero();
  bool first = true;
  for (const b2Fixture* fixture : ToB2(fixtures_)) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
      if (shape->GetType() != b2Shape::e_circle) {
        // ComputeAABB adds the polygon skin; bounds are of the shape itself.
        const b2Vec2 skin(shape->m_radius, shape->m_radius);
        box.lowerBound += skin;
        box.upperBound -= skin;
      }
      if (first) {
        total = box;
        first = false;
      } else {
        total.Combine(box);
      }
    }
  }
  return {FromB2(total.GetCenter()), FromB2(total.upperBound - total.lowerBound)};
}

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
  physics_detail::SyncBeforeQuery();
  Access::Flush(*this);
  Vector2 best = point;
  float bestDistance = -1.0f;
  for (const b2Fixture* fixture : ToB2(fixtures_)) {
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      auto [nearest, distance] = NearestOn(fixture, child, point);
      if (bestDistance < 0.0f || distance < bestDistance) {
        best = nearest;
        bestDistance = distance;
      }
    }
  }
  return best;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  physics_detail::SyncBeforeQuery();
  Access::Flush(*this);
  for (const b2Fixture* fixture : ToB2(fixtures_))
    if (fixture->TestPoint(ToB2(point))) return true;
  return false;
}

int Collider2D::Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
  physics_detail::SyncBeforeQuery();
  Access::Flush(*this);
  results.clear();
  std::vector<Collider2D*> found;
  for (const b2Fixture* fixture : ToB2(fixtures_)) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      // Edge chains are tested per segment.
      b2EdgeShape edge;
      const b2Shape* piece = shape;
      if (shape->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
        piece = &edge;
      }
      OverlapShape(*piece, fixture->GetBody()->GetTransform(), filter, found, this);
      for (Collider2D* other : found)
        if (std::find(results.begin(), results.end(), other) == results.end()) results.push_back(other);
    }
  }
  return static_cast<int>(results.size());
}

}  // namespace quillmoor::engine
