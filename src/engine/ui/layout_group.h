#pragma once
// Layout groups place the active children of their object one after another (vertical,
// horizontal) or in a grid, inside the object's rect less the padding. Children are anchored to
// the top-left corner and keep their pivots. A group rebuilds during its canvas's update when
// something it depends on changed: its own size, the set or order of active children, their
// LayoutElement values or (on axes it does not control) their sizes. MarkDirty forces the next
// update to rebuild; ForceRebuildImmediate rebuilds a subtree at once.
//
// Sizes: on an axis the group controls ("controlChildWidth" / "controlChildHeight") it sets the
// child's size — across the stacking direction the whole inner size; along it the child's
// LayoutElement preferred size, or an equal share of what the preferred ones leave. On an axis
// it does not control, each child keeps its size and "childAlignment" places the children
// (0 upper left, 1 upper centre, 2 upper right, 3–5 middle, 6–8 lower).
//
// Scene file types "VerticalLayoutGroup", "HorizontalLayoutGroup": "padding" ([left, right,
// top, bottom]), "spacing", "childAlignment", "controlChildWidth", "controlChildHeight".
// "GridLayoutGroup": "padding", "childAlignment", "cellSize", "spacing" ([x, y]),
// "constraint" (0 flexible, 1 fixed column count, 2 fixed row count), "constraintCount".
// "LayoutElement": "preferredWidth", "preferredHeight" (negative: none), "ignoreLayout".

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

class LayoutElement : public Component {
 public:
  float GetPreferredWidth() const noexcept { return preferred_width_; }
  void SetPreferredWidth(float value) noexcept { preferred_width_ = value; }
  float GetPreferredHeight() const noexcept { return preferred_height_; }
  void SetPreferredHeight(float value) noexcept { preferred_height_ = value; }
  bool GetIgnoreLayout() const noexcept { return ignore_layout_; }
  void SetIgnoreLayout(bool value) noexcept { ignore_layout_ = value; }

  static void Describe(ComponentType<LayoutElement>& type);

 private:
  float preferred_width_ = -1;
  float preferred_height_ = -1;
  bool ignore_layout_ = false;
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutPadding GetPadding() const;
  void SetPadding(LayoutPadding padding);
  int GetChildAlignment() const noexcept { return child_alignment_; }
  void SetChildAlignment(int alignment) noexcept { child_alignment_ = alignment; }

  void MarkDirty() noexcept { dirty_ = true; }
  // Rebuilds when marked or when an input changed; true when it rebuilt.
  bool RebuildIfDirty();
  void Rebuild();
  int GetRebuildCount() const noexcept { return rebuilds_; }
  // The size the children need, padding included.
  virtual Vector2 GetPreferredSize() const = 0;

  // Every enabled group in the subtree, parents first.
  static void ForceRebuildImmediate(GameObject& root);
  // Whether an enabled group on an active object of a scene is `root`'s or below it.
  static bool AnyLiveIn(const Transform& root);

  ~LayoutGroup() override;

  template <class T>
  static void DescribeGroup(ComponentType<T>& type) {
    type.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::child_alignment_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  struct Child {
    RectTransform* rect = nullptr;
    Vector2 size;       // its current size
    Vector2 preferred;  // LayoutElement values; negative: none
  };
  std::vector<Child> GetChildren() const;
  Rect GetInnerRect() const;
  // Places `child` with its top-left corner at `offset` (from the inner rect's top-left) and size.
  void Place(RectTransform& child, Vector2 offset, Vector2 size) const;
  // 0, 0.5 or 1 from the alignment.
  float AlignX() const noexcept { return static_cast<float>(child_alignment_ % 3) * 0.5f; }
  float AlignY() const noexcept { return static_cast<float>(child_alignment_ / 3) * 0.5f; }
  virtual void Arrange() = 0;
  // Whether the group reads the children's sizes on each axis.
  virtual bool ReadsChildWidth() const { return true; }
  virtual bool ReadsChildHeight() const { return true; }

 private:
  std::vector<float> Signature() const;

  std::vector<float> padding_{0, 0, 0, 0};
  int child_alignment_ = 0;
  bool dirty_ = true;
  std::vector<float> signature_;
  int rebuilds_ = 0;
};

// Shared by the vertical and horizontal groups.
class StackLayoutGroup : public LayoutGroup {
 public:
  float GetSpacing() const noexcept { return spacing_; }
  void SetSpacing(float spacing) noexcept { spacing_ = spacing; }
  bool GetControlChildWidth() const noexcept { return control_width_; }
  void SetControlChildWidth(bool value) noexcept { control_width_ = value; }
  bool GetControlChildHeight() const noexcept { return control_height_; }
  void SetControlChildHeight(bool value) noexcept { control_height_ = value; }

  Vector2 GetPreferredSize() const override;

  template <class T>
  static void DescribeStack(ComponentType<T>& type) {
    DescribeGroup(type);
    type.Field("spacing", &StackLayoutGroup::spacing_)
        .Field("controlChildWidth", &StackLayoutGroup::control_width_)
        .Field("controlChildHeight", &StackLayoutGroup::control_height_);
  }

 protected:
  explicit StackLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Arrange() override;
  bool ReadsChildWidth() const override { return !control_width_; }
  bool ReadsChildHeight() const override { return !control_height_; }

 private:
  // Sizes along the stacking axis.
  std::vector<float> MainSizes(const std::vector<Child>& children, float available) const;

  bool vertical_;
  float spacing_ = 0;
  bool control_width_ = false;
  bool control_height_ = false;
};

class VerticalLayoutGroup : public StackLayoutGroup {
 public:
  VerticalLayoutGroup() : StackLayoutGroup(true) {}
  static void Describe(ComponentType<VerticalLayoutGroup>& type) { DescribeStack(type); }
};

class HorizontalLayoutGroup : public StackLayoutGroup {
 public:
  HorizontalLayoutGroup() : StackLayoutGroup(false) {}
  static void Describe(ComponentType<HorizontalLayoutGroup>& type) { DescribeStack(type); }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 GetCellSize() const noexcept { return cell_size_; }
  void SetCellSize(Vector2 size) noexcept { cell_size_ = size; }
  Vector2 GetSpacing() const noexcept { return spacing_; }
  void SetSpacing(Vector2 spacing) noexcept { spacing_ = spacing; }
  GridConstraint GetConstraint() const noexcept { return constraint_; }
  void SetConstraint(GridConstraint constraint, int count) noexcept {
    constraint_ = constraint;
    constraint_count_ = count;
  }
  // Columns for `count` children in the current inner width.
  int GetColumnCount(int count) const;

  Vector2 GetPreferredSize() const override;

  static void Describe(ComponentType<GridLayoutGroup>& type);

 protected:
  void Arrange() override;
  bool ReadsChildWidth() const override { return false; }
  bool ReadsChildHeight() const override { return false; }

 private:
  Vector2 cell_size_{100, 100};
  Vector2 spacing_;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace quillmoor::engine
