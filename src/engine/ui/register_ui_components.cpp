/*
 * Ties each UI component class to the type name that scene files use for it, on top of the render
 * components' own registration.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/render/register_render_components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_scroller.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"

namespace quillmoor::engine {

// One call covers both sets, since the render components are registered from here first.
void RegisterUiComponents() {
  RegisterRenderComponents();
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  // The name differs from the class: scene files refer to the string, so changing it would break
  // them, while renaming the class would not.
  ComponentRegistry::Register<UiImage>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  // Derives from ScrollRect but is a scene type of its own, with extra fields such as "cellSize".
  ComponentRegistry::Register<ListScroller>("ListScroller");
  ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
}

}  // namespace quillmoor::engine
