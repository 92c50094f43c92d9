// One physics step of a typical screen (box2d_screen.h), through the engine's physics and, side
// by side, with Box2D driven by hand: the same bodies, shapes, layers and motion.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "box2d_screen.h"
#include "engine/base/files.h"
#include "engine/core/world.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_setup.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using namespace bench_screen;

// --- through the engine -------------------------------------------------------------------

class EngineScreen {
 public:
  // Builds the whole screen once, so the timed steps create no objects. Layers are looked up by
  // name here, which is why main loads the project's physics settings before any benchmark runs.
  EngineScreen() {
    engine::InstallPhysicsSystem(world_);
    physics_ = world_.GetSystem<engine::PhysicsSystem>();
    for (const Thing& t : StaticThings()) Build(t);
    for (const Thing& t : MovingThings()) moving_.push_back({Build(t), t});

    character_ = world_.CreateGameObject("Character");
    character_->SetLayer(engine::Layers::NameToLayer("Player"));
    character_->transform().SetPosition(kCharacterStart);
    characterBody_ = character_->AddComponent<engine::Rigidbody2D>();
    characterBody_->SetFreezeRotation(true);
    characterBody_->SetVelocity({4, 0});
    engine::GameObject* body = Child(character_, "Body", {});
    body->AddComponent<engine::CapsuleCollider2D>()->SetSize(kCapsuleSize);
    engine::GameObject* sword = Child(character_, "Sword", kSwordOffset);
    auto* swordBox = sword->AddComponent<engine::BoxCollider2D>();
    swordBox->SetSize(kSwordSize);
    swordBox->SetIsTrigger(true);

    for (int i = 0; i < kBullets; ++i) {
      engine::GameObject* b = world_.CreateGameObject("Bullet");
      b->SetLayer(engine::Layers::NameToLayer("BossBullet"));
      b->transform().SetPosition(Driver::FirePoint(i, 0));
      bullets_.push_back(b->AddComponent<engine::Rigidbody2D>());
      b->AddComponent<engine::CircleCollider2D>()->SetRadius(kBulletRadius);
    }
  }

  // Advances the screen by kDt in a fixed order: pose the movers, steer the character, send spent
  // bullets back, step the physics, hand out the contacts. driver_.step goes up last, so whatever
  // the driver works out during one call sees the same step number.
  void Step() {
    const float t = driver_.Time();
    for (size_t i = 0; i < moving_.size(); ++i) {
      const MovingPose p = PoseAt(i, moving_[i].thing, t);
      moving_[i].object->transform().SetPosition(p.position);
      moving_[i].object->transform().SetRotation(engine::Quaternion::AngleZ(p.angleDegrees));
    }
    const Vector3 at = character_->transform().position();
    characterBody_->SetVelocity(Driver::Run({at.x, at.y}, characterBody_->velocity(), driver_.step));
    // The last of the moving things stands for the boss, so the order of MovingThings() matters
    // and the list must not be empty. It is read after the loop above, so bullets start from its
    // new place.
    const float bossX = moving_.back().object->transform().position().x;
    for (int i = 0; i < kBullets; ++i) {
      engine::Transform& bt = bullets_[static_cast<size_t>(i)]->transform();
      // A spent bullet is put back at its fire point with its velocity zeroed instead of being
      // destroyed, which keeps the number of bodies constant over a run.
      if (Driver::Spent({bt.position().x, bt.position().y})) {
        bt.SetPosition(Driver::FirePoint(i, bossX));
        bullets_[static_cast<size_t>(i)]->SetVelocity({});
      }
    }
    physics_->Step(kDt);
    physics_->DispatchContacts();
    ++driver_.step;
  }

  size_t bodyCount() { return static_cast<size_t>(physics_->box2d().GetBodyCount()); }

 private:
  using Vector3 = engine::Vector3;
  // Copies the parent's layer as it is at the call, so the parent's SetLayer has to come first;
  // nothing here passes on a later change.
  engine::GameObject* Child(engine::GameObject* parent, const char* name, Vector2 local) {
    engine::GameObject* g = world_.CreateGameObject(name, &parent->transform());
    g->SetLayer(parent->layer());
    g->transform().SetLocalPosition(local);
    return g;
  }
  engine::GameObject* Build(const Thing& t) {
    engine::GameObject* root = world_.CreateGameObject("Thing");
    root->transform().SetPosition(t.position);
    root->SetLayer(engine::Layers::NameToLayer(t.layer));
    const bool compound = t.pieces.size() > 1;
    for (const Piece& p : t.pieces) {
      // The offset is applied once. A single piece offset by (1, 0) has its collider on the root
      // with offset (1, 0); in a thing of several pieces it gets a child at (1, 0) and a collider
      // offset of zero.
      engine::GameObject* g = compound ? Child(root, "Part", p.offset) : root;
      const Vector2 offset = compound ? Vector2{} : p.offset;
      engine::Collider2D* c = nullptr;
      if (p.shape == Shape::Box) {
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->SetSize(p.size);
        c = box;
      } else if (p.shape == Shape::Circle) {
        auto* circle = g->AddComponent<engine::CircleCollider2D>();
        // size.x is the diameter: 0.5 gives a radius of 0.25.
        circle->SetRadius(p.size.x / 2);
        c = circle;
      } else {
        auto* polygon = g->AddComponent<engine::PolygonCollider2D>();
        polygon->SetPoints(TrianglePoints(p.size, {}));
        c = polygon;
      }
      c->SetOffset(offset);
      c->SetIsTrigger(t.trigger);
    }
    return root;
  }

  struct Moving {
    engine::GameObject* object;
    Thing thing;
  };
  engine::World world_;
  engine::PhysicsSystem* physics_ = nullptr;
  std::vector<Moving> moving_;
  engine::GameObject* character_ = nullptr;
  engine::Rigidbody2D* characterBody_ = nullptr;
  std::vector<engine::Rigidbody2D*> bullets_;
  Driver driver_;
};

// Screen needs a default constructor, Step() and bodyCount(). Building it and the 200 warm-up
// steps stay outside the timed loop; the body count is reported so that the two screens can be
// checked against each other.
template <class Screen>
void StepScreen(benchmark::State& state) {
  auto screen = std::make_unique<Screen>();
  for (int i = 0; i < 200; ++i) screen->Step();  // past the start: everything has moved once
  for (auto _ : state) screen->Step();
  state.counters["bodies"] = static_cast<double>(screen->bodyCount());
}

void BM_PhysicsStep_Engine(benchmark::State& state) { StepScreen<EngineScreen>(state); }
void BM_PhysicsStep_RawBox2D(benchmark::State& state) { StepScreen<RawScreen>(state); }
BENCHMARK(BM_PhysicsStep_Engine);
BENCHMARK(BM_PhysicsStep_RawBox2D);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  engine::PhysicsSettings::Project();  // the layer names
  benchmark::Initialize(&argc, argv);
  // An option the library does not know ends the program with 1 before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
