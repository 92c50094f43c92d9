#pragma once
// A typical screen of the game on bare Box2D, the anchor of the simulation benchmarks: a running
// and jumping character (a compound body of two child colliders), 30 level objects (ground,
// walls, stars, springs, thorns, four tween-moved blocks, two swinging hammers), a boss
// patrolling with three child colliders, and ten bullets that fall from it and are fired again
// when they land. The screen's description is shared with the engine's version of it
// (physics_step.cpp), so both step the same bodies.
//
// The hand-driven version does what a game on bare Box2D must do as well for the same events:
// kinematic bodies for what moves, their velocities set each step from where the tweens put
// them, a layer filter, teleports of spent bullets, one begin report per pair of bodies that
// starts touching (however many fixtures touch, with the contact's points and normal for solid
// ones), and the sensor overlaps Box2D never pairs (a moving block sweeping a star: kinematic
// against static) found after the step around what moves, as the engine finds them.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/layers.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/physics_settings.h"

namespace bench_screen {

using engine::FromBox2D;
using engine::ToBox2D;
using engine::Vector2;

constexpr float kDt = 0.02f;
constexpr int kBullets = 10;
constexpr int kStars = 10;
constexpr int kSprings = 4;
constexpr int kThorns = 6;
constexpr int kBlocks = 4;
constexpr int kHammers = 2;

// --- the screen, shared by both versions -------------------------------------------------

enum class Shape { Box, Circle, Triangle };

struct Piece {
  Shape shape;
  Vector2 size;  // box size, circle diameter in x, triangle width and height
  Vector2 offset;
};

struct Thing {
  const char* layer;
  Vector2 position;
  bool trigger;
  std::vector<Piece> pieces;
};

inline std::vector<Thing> StaticThings() {
  std::vector<Thing> t;
  t.push_back({"Ground", {-4.25f, -4}, false, {{Shape::Box, {8.5f, 1}, {}}}});
  t.push_back({"Ground", {4.25f, -4}, false, {{Shape::Box, {8.5f, 1}, {}}}});
  t.push_back({"Wall", {-8.5f, 0}, false, {{Shape::Box, {0.5f, 10}, {}}}});
  t.push_back({"Wall", {8.5f, 0}, false, {{Shape::Box, {0.5f, 10}, {}}}});
  for (int i = 0; i < kStars; ++i)
    t.push_back({"Item",
                 {-7 + 1.5f * static_cast<float>(i), -1.5f + 0.3f * static_cast<float>(i % 3)},
                 true,
                 {{Shape::Circle, {0.6f, 0.6f}, {}}}});
  for (int i = 0; i < kSprings; ++i)
    t.push_back({"Item", {-6 + 4 * static_cast<float>(i), -3.3f}, true, {{Shape::Box, {0.8f, 0.4f}, {}}}});
  for (int i = 0; i < kThorns; ++i)
    t.push_back(
        {"Obstacle", {-5.5f + 2.2f * static_cast<float>(i), -3.2f}, false, {{Shape::Triangle, {0.8f, 0.6f}, {}}}});
  return t;
}

inline std::vector<Thing> MovingThings() {
  std::vector<Thing> t;
  for (int i = 0; i < kBlocks; ++i)
    t.push_back({"Obstacle", {-6 + 4 * static_cast<float>(i), 0}, false, {{Shape::Box, {1.2f, 0.5f}, {}}}});
  for (int i = 0; i < kHammers; ++i)
    t.push_back({"Obstacle", {-3 + 6 * static_cast<float>(i), 3}, false, {{Shape::Box, {0.3f, 2.5f}, {0, -1.25f}}}});
  t.push_back({"Boss",
               {0, 5},
               false,
               {{Shape::Box, {2, 1.6f}, {}},
                {Shape::Circle, {0.5f, 0.5f}, {-1.2f, -0.6f}},
                {Shape::Circle, {0.5f, 0.5f}, {1.2f, -0.6f}}}});
  return t;
}

// Where the tweens put the moving things at time t.
struct MovingPose {
  Vector2 position;
  float angleDegrees;
};
inline MovingPose PoseAt(size_t index, const Thing& thing, float t) {
  const float phase = static_cast<float>(index);
  if (index < kBlocks) {
    const float s = std::sin(t * 1.3f + phase);
    return {thing.position + (index % 2 ? Vector2{0, 1.5f * s} : Vector2{1.5f * s, 0}), 0};
  }
  if (index < kBlocks + kHammers) return {thing.position, 40 * std::sin(t * 2 + phase)};
  return {{5 * std::sin(t * 0.8f), thing.position.y}, 0};
}

inline std::vector<Vector2> TrianglePoints(Vector2 size, Vector2 offset) {
  return {offset + Vector2{-size.x / 2, -size.y / 2}, offset + Vector2{size.x / 2, -size.y / 2},
          offset + Vector2{0, size.y / 2}};
}

const Vector2 kCharacterStart{-6, -3};
const Vector2 kCapsuleSize{0.6f, 1.2f};
const Vector2 kSwordOffset{0.4f, 0};
const Vector2 kSwordSize{0.5f, 0.15f};
constexpr float kBulletRadius = 0.2f;

// The character runs between the walls and jumps every second; bullets drop from the boss.
struct Driver {
  int step = 0;
  float Time() const { return static_cast<float>(step) * kDt; }
  static Vector2 Run(Vector2 position, Vector2 velocity, int step) {
    float vx = velocity.x > 0 ? 4.0f : -4.0f;
    if (position.x > 7) vx = -4;
    if (position.x < -7) vx = 4;
    return {vx, step % 50 == 0 ? 8.0f : velocity.y};
  }
  static bool Spent(Vector2 position) { return position.y < -3.2f; }
  static Vector2 FirePoint(int bullet, float bossX) {
    return {bossX - 1.2f + 0.27f * static_cast<float>(bullet), 4.2f};
  }
};

// --- on bare Box2D ------------------------------------------------------------------------

// Box2D's own filter holds 16 layers; the game's used ones (8 to 17) fit.
inline b2Filter FilterFor(const char* layer) {
  const int l = engine::Layers::NameToLayer(layer);
  const engine::LayerCollisionMatrix& m = engine::PhysicsSettings::Project().matrix;
  b2Filter f;
  f.categoryBits = static_cast<uint16>(1u << (l - 8));
  f.maskBits = static_cast<uint16>((m.CollisionMask(l) >> 8) & 0xFFFFu);
  return f;
}

class RawScreen {
 public:
  RawScreen() : world_(ToBox2D(engine::PhysicsSettings::Project().gravity)) {
    world_.SetContactListener(&listener_);
    world_.SetAllowSleeping(false);
    for (const Thing& t : StaticThings()) Build(t, b2_staticBody);
    // Compound things moved by tweens: one kinematic body per piece, each at its own place.
    const std::vector<Thing> moving = MovingThings();
    for (size_t index = 0; index < moving.size(); ++index)
      for (const Piece& p : moving[index].pieces) {
        Thing single = moving[index];
        single.pieces = {p};
        const bool compound = moving[index].pieces.size() > 1;
        if (compound) {
          single.position = single.position + p.offset;
          single.pieces[0].offset = {};
        }
        moving_.push_back({Build(single, b2_kinematicBody), moving[index], index, compound ? p.offset : Vector2{}});
      }

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = ToBox2D(kCharacterStart);
    def.fixedRotation = true;
    def.linearVelocity = {4, 0};
    character_ = world_.CreateBody(&def);
    const b2Filter player = FilterFor("Player");
    const float r = kCapsuleSize.x / 2, half = kCapsuleSize.y / 2 - r;
    for (float y : {-half, half}) {
      b2CircleShape c;
      c.m_radius = r;
      c.m_p = {0, y};
      Fixture(character_, c, player, false);
    }
    b2PolygonShape mid;
    mid.SetAsBox(r, half);
    Fixture(character_, mid, player, false);
    b2PolygonShape sword;
    sword.SetAsBox(kSwordSize.x / 2, kSwordSize.y / 2, ToBox2D(kSwordOffset), 0);
    Fixture(character_, sword, player, true);
    SetMass(character_);

    for (int i = 0; i < kBullets; ++i) {
      def.position = ToBox2D(Driver::FirePoint(i, 0));
      def.fixedRotation = false;
      def.linearVelocity = {0, 0};
      b2Body* b = world_.CreateBody(&def);
      b2CircleShape c;
      c.m_radius = kBulletRadius;
      Fixture(b, c, FilterFor("BossBullet"), false);
      SetMass(b);
      bullets_.push_back(b);
    }
  }

  void Step() {
    const float t = driver_.Time();
    for (auto& m : moving_) {
      const MovingPose p = PoseAt(m.index, m.thing, t);
      const Vector2 target = p.position + m.offset;
      const float angle = p.angleDegrees * engine::kDeg2Rad;
      m.body->SetLinearVelocity(ToBox2D((target - FromBox2D(m.body->GetPosition())) / kDt));
      m.body->SetAngularVelocity(std::remainder(angle - m.body->GetAngle(), 2 * engine::kPi) / kDt);
    }
    character_->SetLinearVelocity(ToBox2D(
        Driver::Run(FromBox2D(character_->GetPosition()), FromBox2D(character_->GetLinearVelocity()), driver_.step)));
    const float bossX = moving_.back().body->GetPosition().x - moving_.back().offset.x;
    for (int i = 0; i < kBullets; ++i) {
      b2Body* b = bullets_[static_cast<size_t>(i)];
      if (Driver::Spent(FromBox2D(b->GetPosition()))) {
        b->SetTransform(ToBox2D(Driver::FirePoint(i, bossX)), 0);
        b->SetLinearVelocity({0, 0});
      }
    }
    world_.Step(kDt, 8, 3);
    FindSensorOverlaps();
    for (const auto& begin : listener_.begins) benchmark::DoNotOptimize(begin);
    listener_.begins.clear();
    ++driver_.step;
  }

  size_t bodyCount() const { return static_cast<size_t>(world_.GetBodyCount()); }

 private:
  // Begins of touching between two bodies, counted over their fixtures so that a pair is
  // reported once however many of its fixtures meet.
  struct Begin {
    b2Body* a;
    b2Body* b;
    bool sensor;
    b2WorldManifold manifold;
  };
  struct Listener final : b2ContactListener {
    std::vector<Begin> begins;
    std::unordered_map<std::uint64_t, int> touching;
    static std::uint64_t Key(const b2Body* a, const b2Body* b) {
      auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
      if (x > y) std::swap(x, y);
      return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ y;
    }
    void Touch(b2Fixture* fa, b2Fixture* fb, b2Contact* c) {
      if (++touching[Key(fa->GetBody(), fb->GetBody())] > 1) return;
      Begin b{fa->GetBody(), fb->GetBody(), fa->IsSensor() || fb->IsSensor(), {}};
      if (c && !b.sensor) c->GetWorldManifold(&b.manifold);
      begins.push_back(b);
    }
    void Untouch(b2Fixture* fa, b2Fixture* fb) {
      auto it = touching.find(Key(fa->GetBody(), fb->GetBody()));
      if (it != touching.end() && --it->second <= 0) touching.erase(it);
    }
    void BeginContact(b2Contact* c) override { Touch(c->GetFixtureA(), c->GetFixtureB(), c); }
    void EndContact(b2Contact* c) override { Untouch(c->GetFixtureA(), c->GetFixtureB()); }
  };
  struct QueryAll final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  };
  static bool Filtered(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
  }
  static bool SensorOverlap(b2Fixture* a, b2Fixture* b) {
    return b->GetBody()->GetType() != b2_dynamicBody && (a->IsSensor() || b->IsSensor()) && Filtered(a, b) &&
           b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(),
                         b->GetBody()->GetTransform());
  }
  // Box2D pairs nothing kinematic with static or kinematic: the moving blocks' sweeps through
  // stars and springs are found by hand, each pair begun once and ended when it parts.
  void FindSensorOverlaps() {
    for (size_t i = 0; i < overlaps_.size();) {
      if (SensorOverlap(overlaps_[i].first, overlaps_[i].second)) {
        ++i;
        continue;
      }
      listener_.Untouch(overlaps_[i].first, overlaps_[i].second);
      overlaps_[i] = overlaps_.back();
      overlaps_.pop_back();
    }
    for (const Moving& m : moving_)
      for (b2Fixture* f = m.body->GetFixtureList(); f; f = f->GetNext()) {
        query_.found.clear();
        world_.QueryAABB(&query_, f->GetAABB(0));
        for (b2Fixture* g : query_.found) {
          if (g->GetBody() == m.body || !SensorOverlap(f, g)) continue;
          const bool known = std::any_of(overlaps_.begin(), overlaps_.end(), [&](const auto& o) {
            return (o.first == f && o.second == g) || (o.first == g && o.second == f);
          });
          if (known) continue;
          overlaps_.emplace_back(f, g);
          listener_.Touch(f, g, nullptr);
        }
      }
  }
  static void Fixture(b2Body* body, const b2Shape& shape, const b2Filter& filter, bool sensor) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = sensor;
    def.filter = filter;
    body->CreateFixture(&def);
  }
  static void SetMass(b2Body* body) {
    b2MassData md;
    body->GetMassData(&md);
    md.I *= 1 / md.mass;
    md.mass = 1;
    body->SetMassData(&md);
  }
  b2Body* Build(const Thing& t, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    def.position = ToBox2D(t.position);
    b2Body* body = world_.CreateBody(&def);
    const b2Filter filter = FilterFor(t.layer);
    for (const Piece& p : t.pieces) {
      if (p.shape == Shape::Circle) {
        b2CircleShape c;
        c.m_radius = p.size.x / 2;
        c.m_p = ToBox2D(p.offset);
        Fixture(body, c, filter, t.trigger);
      } else {
        b2PolygonShape s;
        if (p.shape == Shape::Box) {
          s.SetAsBox(p.size.x / 2, p.size.y / 2, ToBox2D(p.offset), 0);
        } else {
          std::vector<b2Vec2> v;
          for (Vector2 q : TrianglePoints(p.size, p.offset)) v.push_back(ToBox2D(q));
          s.Set(v.data(), static_cast<int32>(v.size()));
        }
        Fixture(body, s, filter, t.trigger);
      }
    }
    return body;
  }

  struct Moving {
    b2Body* body;
    Thing thing;
    size_t index;
    Vector2 offset;  // of a boss part from the boss
  };
  Listener listener_;
  QueryAll query_;
  std::vector<std::pair<b2Fixture*, b2Fixture*>> overlaps_;
  b2World world_;
  std::vector<Moving> moving_;
  b2Body* character_ = nullptr;
  std::vector<b2Body*> bullets_;
  Driver driver_;
};

}  // namespace bench_screen
