#pragma once
// Subtraction and intersection of lists of float ranges (the affect zones cut burnt or frozen stretches
// of ground out of one another). Inputs are never changed; results may share the very input objects.
// Remainders are made through MinMaxFloat::Create, so slivers with approximately equal ends vanish.

#include <memory>
#include <vector>

#include "foundation/ranges/min_max_value.h"

namespace quillmoor::foundation {

using MinMaxFloatPtr = std::shared_ptr<MinMaxFloat>;
using MinMaxFloatList = std::vector<MinMaxFloatPtr>;

class MinMaxFloatBooleanOperations {
 public:
  // Each subtrahend in order, each step working on the previous result.
  static MinMaxFloatList Subtract(const MinMaxFloatList& minuends, const MinMaxFloatList& subtrahends);
  static MinMaxFloatList Subtract(const MinMaxFloatList& minuends, const MinMaxFloat& subtrahend);

  // Grouped by the second list's ranges, each group in first-list order.
  static MinMaxFloatList Intersect(const MinMaxFloatList& first, const MinMaxFloatList& second);
  // The non-null intersections, in list order.
  static MinMaxFloatList Intersect(const MinMaxFloatList& ranges, const MinMaxFloatPtr& range);
  // Null when the two don't overlap (ranges that only touch don't).
  static MinMaxFloatPtr Intersect(const MinMaxFloatPtr& first, const MinMaxFloatPtr& second);
};

}  // namespace quillmoor::foundation
