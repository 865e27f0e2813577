/*
 * Computes the overlap and the bounding box of rectangles.
 */
#include "platform/types.h"

#include <algorithm>

CRect CRect::Intersect(const CRect& o) const {
  CRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  // Rectangles that only touch, such as 0 to 5 and 5 to 9 across, give the all-zero rectangle.
  if (r.IsEmpty()) return {};
  return r;
}

CRect CRect::Union(const CRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}
