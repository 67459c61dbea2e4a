#pragma once
// Straight-segment grounds for the terrain tests.

#include "support/curves.h"

namespace quillmoor::terrain::testing {

using quillmoor::testing::MakeCurve;

// A flat ground from x = 0 to `width` at height `y`.
inline engine::BezierCurve FlatCurve(float width, float y = 0.0f) { return MakeCurve({{0.0f, y}, {width, y}}); }

}  // namespace quillmoor::terrain::testing
