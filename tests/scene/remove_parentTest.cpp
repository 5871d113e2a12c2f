/*
 * Checks, with one template body for both components, that each detaches its object from the
 * parent without moving it in the world.
 */
#include <gtest/gtest.h>

#include "platform/ExpectVector.h"
#include "platform/World.h"
#include "scene/disbale_parent.h"
#include "scene/remove_parent.h"

namespace ws::test {
namespace {

template <class T>
void DetachesKeepingItsWorldPlace() {
  World w;
  GameObject& parent = w.CreateObject("Jet");
  parent.transform().set_position({10, 5, 0});
  // The turn and the offset make local and world places differ: local {0, 0, 2} is {12, 5, 0} in
  // the world, so keeping the local values on detaching would fail.
  parent.transform().set_rotation(Quaternion::Euler({0, 90, 0}));
  GameObject& child = w.CreateObject("Trail", &parent);
  child.transform().set_localPosition({0, 0, 2});
  const Vector3 place = child.transform().position();
  child.AddComponent<T>();
  w.Step();
  EXPECT_EQ(child.transform().parent(), nullptr);
  ExpectNear(child.transform().position(), place, "world place");
}

TEST(remove_parent, BothNamesDetachTheObjectKeepingItsWorldPlace) {
  DetachesKeepingItsWorldPlace<remove_parent>();
  DetachesKeepingItsWorldPlace<disbale_parent>();
}

}  // namespace
}  // namespace ws::test
