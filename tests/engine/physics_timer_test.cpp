// Box2D's step profile reads a clock several times per island and step; the program replaces
// that timer with one that reads none. These checks fail if the library's own timer is the one
// a step calls.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

TEST(PhysicsTimer, StepsReadNoClock) {
  b2World world({0.0f, -9.81f});
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox(50.0f, 0.5f);
  ground->CreateFixture(&floor, 0.0f);
  // Enough bodies in contact that a step takes far longer than the clock's microsecond.
  b2PolygonShape box;
  box.SetAsBox(0.25f, 0.25f);
  for (int i = 0; i < 300; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {static_cast<float>(i % 30) * 0.6f - 9.0f, 1.0f + static_cast<float>(i / 30) * 0.6f};
    world.CreateBody(&def)->CreateFixture(&box, 1.0f);
  }
  const b2Body* top = world.GetBodyList();
  const float startY = top->GetPosition().y;
  for (int i = 0; i < 20; ++i) world.Step(0.02f, 8, 3);

  EXPECT_LT(top->GetPosition().y, startY);  // the steps did run
  const b2Profile& profile = world.GetProfile();
  EXPECT_EQ(profile.step, 0.0f);
  EXPECT_EQ(profile.collide, 0.0f);
  EXPECT_EQ(profile.solve, 0.0f);
  EXPECT_EQ(profile.solveVelocity, 0.0f);
  EXPECT_EQ(profile.broadphase, 0.0f);
}

}  // namespace
