#pragma once
// Component-wise comparison of vectors, shared by the engine's tests.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace ws {

inline void ExpectNear(Vector3 a, Vector3 b, const char* what, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace ws
