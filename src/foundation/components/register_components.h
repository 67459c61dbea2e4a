#pragma once
// Registers the toolkit's scene components with the component registry, so scene and template
// files can name them. Call once at start-up before loading content; calling it again
// re-registers the same types.

namespace quillmoor::foundation {

void RegisterFoundationComponents();

}  // namespace quillmoor::foundation
