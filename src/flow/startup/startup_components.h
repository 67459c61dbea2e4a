#pragma once
// Registers the component types that the start-up's data files name (the entry scene, the
// service templates, the demo scene), and the engine hooks they need. Safe to call again.

namespace quillmoor::flow {

void RegisterStartupComponents();

}  // namespace quillmoor::flow
