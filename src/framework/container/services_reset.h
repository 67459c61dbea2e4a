#pragma once
// The end of a run for the static locator (framework/container/services.h): its cached getters
// let go of what they found, so that a run started again in the same process finds its own
// services instead of the last run's.

namespace quillmoor::framework {

void ForgetCachedServices();

}  // namespace quillmoor::framework
