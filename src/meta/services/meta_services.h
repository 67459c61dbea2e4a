#pragma once
// The meta-game services the start-up queue starts: boosters (500), progression (2998), the data
// collector and the battle experience (2999), content (3000), chests (3001) and charges (5000).

namespace quillmoor::framework {
class InitializationQueue;
}  // namespace quillmoor::framework

namespace quillmoor::meta {

void QueueMetaServices(framework::InitializationQueue& queue);

}  // namespace quillmoor::meta
