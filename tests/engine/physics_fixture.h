/*
 * Builds each scene through one headless world: Make places an object on a named layer, StaticBox
 * and Ball add a collider and a ContactLog, and the test then steps the world and reads the log
 * back through Log. The log keeps names rather than pointers, so its entries stay readable after
 * the other object is destroyed. A react callback runs inside the contact handler itself, so it
 * can destroy or disable things while the contact is being reported. Log and Body dereference the
 * component they look up, so they need an object that has one.
 */
#pragma once
// Small scenes for the physics tests: a headless world, static boxes, falling balls, and a
// component that writes down every contact it hears of.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/headless_world.h"

namespace physics_test {

using engine::Vector2;
using engine::Vector3;

// Notes the other side of each contact by object name; `react` runs after each note.
struct ContactLog : engine::Component {
  QB_COMPONENT(ContactLog, engine::Component)
 public:
  std::vector<std::string> collisions;
  std::vector<std::string> triggers;
  Vector2 lastNormal;
  Vector2 lastRelativeVelocity;
  int lastContactCount = 0;
  std::function<void(ContactLog&, engine::Collider2D& other)> react;

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    collisions.push_back(c.collider->gameObject().name());
    // With no contact points the normal becomes zero instead of keeping the one from an earlier
    // contact.
    lastNormal = c.contactCount > 0 ? c.GetContact(0).normal : Vector2{};
    lastRelativeVelocity = c.relativeVelocity;
    lastContactCount = c.contactCount;
    if (react) react(*this, *c.collider);
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    triggers.push_back(other.gameObject().name());
    if (react) react(*this, other);
  }
};

inline int Layer(const char* name) {
  const int layer = engine::Layers::NameToLayer(name);
  // EXPECT, because gtest's fatal ASSERT macros need a function returning void; the test goes on
  // with the negative layer.
  EXPECT_GE(layer, 0) << "no layer " << name;
  return layer;
}

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(float dt = 0.02f) : w(dt) {}

  engine::GameObject* Make(const std::string& name, Vector2 position, const char* layer = "Default",
                           engine::Transform* parent = nullptr) {
    engine::GameObject* g = w->CreateGameObject(name, parent);
    g->SetLayer(Layer(layer));
    // A world position even under a parent: feet at x 0.2 below a body at x 0 sit 0.2 to its side.
    g->transform().SetPosition(position);
    return g;
  }
  // A box with no body: static, follows its transform.
  engine::GameObject* StaticBox(const std::string& name, Vector2 position, Vector2 size, const char* layer = "Default",
                                bool trigger = false) {
    engine::GameObject* g = Make(name, position, layer);
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    g->AddComponent<ContactLog>();
    return g;
  }
  // One unit tall, so at the origin its top is y = 0.5 and a ball comes to rest at y = 1.
  engine::GameObject* Ground(Vector2 position = {0, 0}) { return StaticBox("Ground", position, {40, 1}, "Ground"); }
  // A dynamic ball of radius 0.5.
  engine::GameObject* Ball(const std::string& name, Vector2 position, const char* layer = "Default",
                           bool trigger = false) {
    engine::GameObject* g = Make(name, position, layer);
    g->AddComponent<engine::Rigidbody2D>();
    // The tests' resting heights depend on the collider's default radius, since none is set here.
    auto* circle = g->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(trigger);
    g->AddComponent<ContactLog>();
    return g;
  }
  static ContactLog& Log(engine::GameObject* g) { return *g->GetComponent<ContactLog>(); }
  static engine::Rigidbody2D& Body(engine::GameObject* g) { return *g->GetComponent<engine::Rigidbody2D>(); }
  static float Y(engine::GameObject* g) { return g->transform().position().y; }
  static float X(engine::GameObject* g) { return g->transform().position().x; }

  testing_support::HeadlessWorld w;
};

}  // namespace physics_test
