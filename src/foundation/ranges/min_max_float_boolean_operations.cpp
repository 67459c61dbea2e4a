/*
 * Cuts and intersects float ranges by comparing their ends case by case. The list forms reduce to
 * one pair at a time, handled by SubtractOne or by the pairwise Intersect, and gather the pieces
 * in order without merging or sorting them. Pointers in the lists are dereferenced unchecked, so
 * they must not be null.
 */
#include "foundation/ranges/min_max_float_boolean_operations.h"

namespace quillmoor::foundation {
namespace {

// Tolerant comparisons for the containment tests, so that ends which differ only by rounding still
// count as covered.
bool GEqual(float left, float right) { return FloatExtensions::IsApproximatelyGEqual(left, right); }
bool LEqual(float left, float right) { return FloatExtensions::IsApproximatelyLEqual(left, right); }

// Appends what is left of `r` once `s` is cut out of it: zero, one or two ranges.
void SubtractOne(const MinMaxFloatPtr& r, const MinMaxFloat& s, MinMaxFloatList& result) {
  const float rMin = r->MinValue();
  const float rMax = r->MaxValue();
  const float sMin = s.MinValue();
  const float sMax = s.MaxValue();

  if (rMin < sMin) {
    if (rMax < sMin) {
      result.push_back(r);
      return;
    }
    // Overlap at the upper end: (0 ; 5) minus (3 ; 8) leaves (0 ; 3). If the rest is too thin,
    // Create gives null and the tests below decide.
    if (rMax > sMin && rMin < sMax && rMax < sMax) {
      if (auto rest = MinMaxFloat::Create(rMin, sMin)) {
        result.push_back(std::move(rest));
        return;
      }
    }
  }
  if (GEqual(rMin, sMin) && LEqual(rMax, sMax)) return;
  // Overlap at the lower end: (5 ; 10) minus (3 ; 8) leaves (8 ; 10).
  if (rMin > sMin && rMin < sMax && rMax > sMin && rMax > sMax) {
    if (auto rest = MinMaxFloat::Create(sMax, rMax)) {
      result.push_back(std::move(rest));
      return;
    }
  }
  if (rMin > sMax && rMax > sMax) {
    result.push_back(r);
    return;
  }
  // The cut lies inside: (0 ; 10) minus (3 ; 5) leaves (0 ; 3) and (5 ; 10), while a side without
  // length is dropped.
  if (GEqual(sMin, rMin) && sMin < rMax && sMax > rMin && LEqual(sMax, rMax)) {
    if (auto left = MinMaxFloat::Create(rMin, sMin)) result.push_back(std::move(left));
    if (auto right = MinMaxFloat::Create(sMax, rMax)) result.push_back(std::move(right));
  }
}

}  // namespace

MinMaxFloatList MinMaxFloatBooleanOperations::Subtract(const MinMaxFloatList& minuends,
                                                       const MinMaxFloatList& subtrahends) {
  MinMaxFloatList result = minuends;
  for (const auto& subtrahend : subtrahends) result = Subtract(result, *subtrahend);
  return result;
}

MinMaxFloatList MinMaxFloatBooleanOperations::Subtract(const MinMaxFloatList& minuends, const MinMaxFloat& subtrahend) {
  MinMaxFloatList result;
  for (const auto& minuend : minuends) SubtractOne(minuend, subtrahend, result);
  return result;
}

MinMaxFloatList MinMaxFloatBooleanOperations::Intersect(const MinMaxFloatList& first, const MinMaxFloatList& second) {
  MinMaxFloatList result;
  // Overlapping ranges in the second list give overlapping pieces: (0 ; 10) with (0 ; 5) and (3 ;
  // 8) yields both of those.
  for (const auto& range : second) {
    MinMaxFloatList part = Intersect(first, range);
    result.insert(result.end(), part.begin(), part.end());
  }
  return result;
}

MinMaxFloatList MinMaxFloatBooleanOperations::Intersect(const MinMaxFloatList& ranges, const MinMaxFloatPtr& range) {
  MinMaxFloatList result;
  for (const auto& item : ranges) {
    if (auto intersection = Intersect(item, range)) result.push_back(std::move(intersection));
  }
  return result;
}

MinMaxFloatPtr MinMaxFloatBooleanOperations::Intersect(const MinMaxFloatPtr& first, const MinMaxFloatPtr& second) {
  const float aMin = first->MinValue();
  const float aMax = first->MaxValue();
  const float bMin = second->MinValue();
  const float bMax = second->MaxValue();

  if (aMin < bMin) {
    if (aMax < bMin) return nullptr;
    if (aMax > bMin && aMin < bMax && aMax < bMax) {
      if (auto overlap = MinMaxFloat::Create(bMin, aMax)) return overlap;
    }
  }
  // A contained range is returned as the same object, not a copy; for two equal ranges that is the
  // first.
  if (GEqual(aMin, bMin) && LEqual(aMax, bMax)) return first;
  if (aMin > bMin && aMin < bMax && aMax > bMin && aMax > bMax) {
    if (auto overlap = MinMaxFloat::Create(aMin, bMax)) return overlap;
  }
  if (aMin > bMax && aMax > bMax) return nullptr;
  if (GEqual(bMin, aMin) && bMin < aMax && bMax > aMin && LEqual(bMax, aMax)) return second;
  // Reached by ranges that merely touch, such as (0 ; 3) and (3 ; 5), and by overlaps too thin for
  // Create.
  return nullptr;
}

}  // namespace quillmoor::foundation
