/*
 * Checks how AnimationCurve evaluates Hermite segments between keys and how it treats unusual
 * input. A key lists its time, its value, the slope coming in and the slope going out, so each
 * segment is shaped by the out-slope of its left key and the in-slope of its right key. Tables of
 * curve, time and expected value cover most cases, and the last part builds a curve key by key.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/AnimationCurve.h"

namespace ws {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, HermiteValuesAtAndBetweenKeys) {
  // Hand-worked: on [0, 2] with slopes 2 out of the first key and -1 into the second,
  // t = 1 (s = 0.5): 0.125*2*2 + 0.5*1 - 0.125*2*(-1) = 1.25; t = 0.5 (s = 0.25):
  // 0.140625*4 + 0.15625*1 + 0.046875*2 = 0.8125.
  AnimationCurve c{{0, 0, 0, 2}, {2, 1, -1, 0}, {3, 4, 0, 0}};
  struct Case {
    float t, v;
  } cases[] = {
      {0, 0}, {2, 1}, {3, 4},       // at the keys
      {1, 1.25f}, {0.5f, 0.8125f},  // first segment
      {2.5f, 2.5f},                 // flat tangents: halfway in value at halfway in time
      {-5, 0}, {10, 4},             // held outside the keys
  };
  for (auto [t, v] : cases) EXPECT_NEAR(c.Evaluate(t), v, 1e-5) << t;
}

TEST(AnimationCurve, BuiltInShapesAndOddCurves) {
  // The label is printed when a row fails. As a worked row, ease-in-out at 0.25 gives 3 * 0.0625 -
  // 2 * 0.015625 = 0.15625, well below the 0.25 of a straight line.
  struct Case {
    const char* what;
    AnimationCurve curve;
    float t, v;
  } cases[] = {
      {"linear is a straight line", AnimationCurve::Linear(0, 0, 1, 10), 0.3f, 3},
      {"linear over another span", AnimationCurve::Linear(2, 1, 4, -1), 3.5f, -0.5f},
      {"ease-in-out starts slow", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease-in-out is symmetric", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"same start and end time: one key", AnimationCurve::Linear(1, 7, 1, 9), 5, 7},
      {"empty reads 0", AnimationCurve{}, 0.5f, 0},
      {"one key everywhere", AnimationCurve{{1, 3, 0, 0}}, -2, 3},
      {"an infinite tangent holds the left value", AnimationCurve{{0, 1, 0, kInf}, {1, 5, 0, 0}}, 0.9f, 1},
      {"...until the next key", AnimationCurve{{0, 1, 0, kInf}, {1, 5, 0, 0}}, 1, 5},
      {"keys given out of order are sorted", AnimationCurve{{1, 5, 0, 0}, {0, 1, 0, 0}}, 0, 1},
      {"NaN time reads the first key",
       AnimationCurve::Linear(0, 2, 1, 3), std::numeric_limits<float>::quiet_NaN(), 2},
  };
  for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.v, 1e-5) << c.what;

  AnimationCurve added;
  // AddKey returns the index where the key lands in time order, not the order of adding: time 2
  // goes to 0 in an empty curve, time 0 goes in front of it at 0, and time 1 fits between them at
  // 1.
  EXPECT_EQ(added.AddKey({2, 20, 0, 0}), 0);
  EXPECT_EQ(added.AddKey({0, 0, 0, 10}), 0);
  EXPECT_EQ(added.AddKey({1, 10, 10, 10}), 1);
  EXPECT_EQ(added.length(), 3);
  EXPECT_NEAR(added.Evaluate(0.5f), 5, 1e-5) << "slope 10 out of the first key and into the middle one: a straight line";
}

}  // namespace
}  // namespace ws
