#pragma once
// Reading a JSON number into a float member of content.

#include <nlohmann/json_fwd.hpp>

namespace quillmoor::engine {

// A JSON number as a float. Throws std::invalid_argument "expected a number" or "expected a finite
// number" (also for a number beyond what a float holds, which would not convert).
float FiniteFloat(const nlohmann::json& value);

}  // namespace quillmoor::engine
