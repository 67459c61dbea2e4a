/*
 * Collects the last crater's grid and stone start points from the debris manager and turns them
 * into one coloured triangle mesh. Update reads the toggle key and compares the manager's crater
 * count with the one last drawn, so a rebuild happens on a change and not in every frame. Redraw
 * starts with Clear, then fills a MeshBuilder and moves its arrays into the mesh renderer that
 * Awake found or added.
 */
#include "battle/terrain/debris/debris_debug_drawer.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {
namespace {

constexpr int kPointSides = 8;

// Gathers vertices, colours and triangle indices in step: each vertex gets one colour, and indices
// refer to positions in these arrays. Callers pass world points, which are stored in the
// transform's local space.
struct MeshBuilder {
  const engine::Transform& transform;
  float z;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Color> colors;
  std::vector<int> indices;

  int Vertex(engine::Vector2 world, engine::Color color) {
    vertices.push_back(transform.InverseTransformPoint({world.x, world.y, z}));
    colors.push_back(color);
    return static_cast<int>(vertices.size()) - 1;
  }
  // A segment as a quad `width` across.
  void Line(engine::Vector2 from, engine::Vector2 to, float width, engine::Color color) {
    engine::Vector2 along = to - from;
    const float length = along.Magnitude();
    // A segment without length has no direction, and the division below would be by zero.
    if (!(length > 0.0f)) return;
    // The perpendicular, scaled to half the width. From (0, 0) to (4, 0) with width 0.1 it is (0,
    // 4) * 0.0125 = (0, 0.05), so the quad spans y -0.05 to 0.05.
    const engine::Vector2 side = engine::Vector2{-along.y, along.x} * (0.5f * width / length);
    const int a = Vertex(from - side, color), b = Vertex(from + side, color);
    const int c = Vertex(to + side, color), d = Vertex(to - side, color);
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
  void Disc(engine::Vector2 centre, float radius, engine::Color color) {
    const int middle = Vertex(centre, color);
    for (int i = 0; i < kPointSides; ++i) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPointSides;
      Vertex(centre + engine::Vector2{std::cos(angle), std::sin(angle)} * radius, color);
    }
    // Rim vertices follow the middle one directly, so rim point i is middle + 1 + i. The modulo
    // closes the fan: the last triangle joins middle + 8 to middle + 1.
    for (int i = 0; i < kPointSides; ++i)
      indices.insert(indices.end(), {middle, middle + 1 + i, middle + 1 + (i + 1) % kPointSides});
  }
};

}  // namespace

void DebrisDebugDrawer::Describe(engine::ComponentType<DebrisDebugDrawer>& type) {
  type.Field("debrisManager", &DebrisDebugDrawer::debrisManager)
      .Field("drawGrid", &DebrisDebugDrawer::drawGrid)
      .Field("drawPoints", &DebrisDebugDrawer::drawPoints)
      .Field("toggleFunctionKey", &DebrisDebugDrawer::toggleFunctionKey)
      .Field("sortingLayer", &DebrisDebugDrawer::sortingLayer)
      .Field("sortingOrder", &DebrisDebugDrawer::sortingOrder)
      .Field("lineWidth", &DebrisDebugDrawer::lineWidth)
      .Field("pointRadius", &DebrisDebugDrawer::pointRadius);
}

void DebrisDebugDrawer::Awake() {
  mesh_ = GetComponent<engine::MeshRenderer>();
  if (!mesh_) mesh_ = GetGameObject().AddComponent<engine::MeshRenderer>();
  mesh_->SetSortingLayerName(sortingLayer);
  mesh_->SetSortingOrder(sortingOrder);
  Clear();
}

DebrisManager* DebrisDebugDrawer::Manager() const {
  if (auto* own = debrisManager.Get()) return own;
  return GetComponent<DebrisManager>().get();
}

void DebrisDebugDrawer::SetShown(bool shown) {
  shown_ = shown;
  if (shown_) Redraw();
  else Clear();
}

void DebrisDebugDrawer::Update() {
  // The number counts from F1, so 9 gives F1 + 8 = F9. Values outside 1 to 12 read no key.
  if (toggleFunctionKey >= 1 && toggleFunctionKey <= 12 &&
      engine::Input::GetKeyDown(
          static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::F1) + toggleFunctionKey - 1)))
    SetShown(!shown_);
  if (!shown_) return;
  const DebrisManager* manager = Manager();
  // A toggle above has already redrawn and stored the count, so this does not build the mesh twice
  // in one frame.
  if (manager != nullptr && manager->CratersSeen() != drawn_crater_) Redraw();
}

void DebrisDebugDrawer::Clear() {
  boxes_ = columns_ = points_ = 0;
  // The manager's count starts at 0 and only rises, so -1 never matches it. A drawer that found no
  // manager therefore draws as soon as one turns up.
  drawn_crater_ = -1;
  if (mesh_) mesh_->Clear();
}

void DebrisDebugDrawer::Redraw() {
  Clear();
  DebrisManager* manager = Manager();
  if (manager == nullptr || !mesh_) return;
  drawn_crater_ = manager->CratersSeen();
  // In front of the ground and the stones.
  MeshBuilder mesh{GetTransform(), GetTransform().GetPosition().z - 1.0f, {}, {}, {}};
  std::vector<std::pair<engine::Vector2, engine::Vector2>> columns;
  foundation::Bounds box;
  // False when the manager holds no crater. The mesh then loses its box and columns, which is how
  // the old drawing goes after the manager's teardown.
  if (drawGrid && manager->LastCraterGrid(columns, box)) {
    const engine::Vector2 corners[] = {
        {box.min.x, box.min.y}, {box.min.x, box.max.y}, {box.max.x, box.max.y}, {box.max.x, box.min.y}};
    // The corners run round the box, and the modulo joins the last one back to the first.
    for (int i = 0; i < 4; ++i) mesh.Line(corners[i], corners[(i + 1) % 4], lineWidth, GridBoxColor);
    boxes_ = 1;
    for (const auto& [top, bottom] : columns) mesh.Line(top, bottom, lineWidth, ColumnColor);
    columns_ = static_cast<int>(columns.size());
  }
  if (drawPoints) {
    for (const engine::Vector2 point : manager->LastGridPoints()) mesh.Disc(point, pointRadius, PointColor);
    points_ = static_cast<int>(manager->LastGridPoints().size());
  }
  mesh_->SetVertices(std::move(mesh.vertices));
  mesh_->SetColors(std::move(mesh.colors));
  mesh_->SetUvs({});
  mesh_->SetIndices(std::move(mesh.indices));
}

void RegisterDebrisDebugDrawer() {
  engine::ComponentRegistry::RegisterOnce<DebrisDebugDrawer>("DebrisDebugDrawer");
}

}  // namespace quillmoor::terrain
