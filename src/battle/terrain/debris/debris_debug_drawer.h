#pragma once
// A developer's view of where the last crater threw its stones from: the crater's grid box, its
// columns (old ground down to new, per grid step) and the points the stones started at, drawn as
// one mesh over the battle. Off until toggled (the toggle key, or SetShown); each drawing has its
// own switch, both on. It redraws only when the manager has seen another crater.
//
// Scene file type "DebrisDebugDrawer": "debrisManager" (reference, default: the one on the same
// object), "drawGrid" (true), "drawPoints" (true), "toggleFunctionKey" (9: F9 toggles; 0: no key),
// "sortingLayer" ("Default"), "sortingOrder" (32000), "lineWidth" (0.1), "pointRadius" (0.5).
// Main thread only.

#include <memory>
#include <string>

#include "battle/terrain/debris/debris_manager.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class DebrisDebugDrawer : public engine::Component {
 public:
  static constexpr engine::Color GridBoxColor{0.5f, 0.5f, 0.0f, 0.5f};
  static constexpr engine::Color ColumnColor{0.3f, 1.0f, 0.3f, 1.0f};
  static constexpr engine::Color PointColor{1.0f, 0.0f, 0.0f, 1.0f};

  static void Describe(engine::ComponentType<DebrisDebugDrawer>& type);

  engine::Handle<DebrisManager> debrisManager;
  bool drawGrid = true;
  bool drawPoints = true;
  int toggleFunctionKey = 9;
  std::string sortingLayer = "Default";
  int sortingOrder = 32000;
  float lineWidth = 0.1f;
  float pointRadius = 0.5f;

  bool IsShown() const noexcept { return shown_; }
  void SetShown(bool shown);
  // Rebuilds the mesh from the manager now (Update does it when a crater came).
  void Redraw();

  // What the mesh holds, for checks: boxes (0 or 1), columns and points drawn.
  int BoxesDrawn() const noexcept { return boxes_; }
  int ColumnsDrawn() const noexcept { return columns_; }
  int PointsDrawn() const noexcept { return points_; }
  engine::MeshRenderer* Mesh() const noexcept { return mesh_.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  DebrisManager* Manager() const;
  void Clear();

  std::shared_ptr<engine::MeshRenderer> mesh_;
  bool shown_ = false;
  int drawn_crater_ = -1;
  int boxes_ = 0, columns_ = 0, points_ = 0;
};

void RegisterDebrisDebugDrawer();

}  // namespace quillmoor::terrain
