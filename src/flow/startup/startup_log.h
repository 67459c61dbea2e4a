#pragma once
// The start-up log: the lines that follow the application from its entry to its first screen.
// They go to the global log book and, so a failed start can be read back, to the engine log.

#include <string_view>

namespace quillmoor::flow {

void StartupLog(std::string_view line);
// Hands the kept lines on and clears them (the services are all running).
void FlushStartupLog();

}  // namespace quillmoor::flow
