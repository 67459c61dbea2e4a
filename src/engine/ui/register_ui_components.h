#pragma once
// Registers the UI component types for scene and template files: "RectTransform", "Canvas",
// "CanvasGroup", "Image", "Text", "Button", "LayoutElement", "VerticalLayoutGroup",
// "HorizontalLayoutGroup", "GridLayoutGroup", "ScrollRect", "ListScroller". Call once at start-up, after
// RegisterRenderComponents (again is harmless).

namespace quillmoor::engine {

void RegisterUiComponents();

}  // namespace quillmoor::engine
