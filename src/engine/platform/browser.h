#pragma once
// Opens an address in the system's browser, handed over as one argument (no shell in between).

#include <string>

namespace quillmoor::engine {

// False when the system could not open it (logged by the caller).
bool OpenUrlInBrowser(const std::string& url);

}  // namespace quillmoor::engine
