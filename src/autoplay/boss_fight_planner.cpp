#include "autoplay/boss_fight_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bosses/boss1_bullet_collision.h"
#include "bosses/boss1_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/tween/ease.h"
#include "level_objects/auto_fit_wall.h"
#include "level_objects/barrierr_chec_collision.h"
#include "level_objects/item_special_check_collider.h"
#include "player/player_controller.h"

namespace quillbox {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Kind = TypeAnimatorBoss;

namespace {
constexpr int kHorizon = 84;      // frames looked ahead (1.4 s at 60 a second)
constexpr int kCheckEvery = 3;    // frames between two looks at the threats
constexpr float kBodyLow = 0.3f;  // the character as two circles above its feet
constexpr float kBodyHigh = 0.8f;
constexpr float kBodyRadius = 0.3f;
constexpr float kMargin = 0.12f;      // kept clear of every threat,
constexpr float kWideMargin = 0.45f;  // and this far where a plan allows it
constexpr float kNearSlack = 0.01f;   // rounding room when threats are sorted out as far
constexpr size_t kSortOutFrom = 5;    // threats: fewer are all checked against every plan
constexpr float kItemRadius = 0.45f;
constexpr float kWallHalf = 0.5f;  // the arena walls are a unit wide
constexpr float kReach = 7.0f;     // threats farther than this from the character are left out
// The maces fly out and back along a straight line.
constexpr float kMaceLeg = Boss1Controller::MACE_FLIGHT_TIME;
constexpr float kLungeLeg = Boss1Controller::LUNGE_TIME;

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }

float Reflect(float x, float lo, float hi) {
  if (hi <= lo) return x;
  const float span = hi - lo;
  float u = std::fmod(x - lo, 2 * span);
  if (u < 0) u += 2 * span;
  return lo + (u <= span ? u : 2 * span - u);
}

// The circle of a part's collider: centre and radius in world units.
bool CircleOf(const GameObject& object, Vector2& centre, float& radius) {
  const auto* circle = object.GetComponent<engine::CircleCollider2D>();
  if (!circle || !circle->isActiveAndEnabled()) return false;
  const Vector3 scale = object.transform().lossyScale();
  radius = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
  centre = Xy(object.transform().TransformPoint({circle->offset().x, circle->offset().y, 0}));
  return true;
}
}  // namespace

Boss1Controller* BossFightPlanner::FightingBoss(engine::World& world) {
  // Bosses come rarely and slowly (walls, then an intro): a look now and then finds one in time.
  if (!boss_ && world.time().frameCount % kLookForBossEvery == 0 && BossMayBeOn(world))
    boss_ = engine::Ref<Boss1Controller>(world.FindObjectOfType<Boss1Controller>());
  Boss1Controller* boss = boss_.Get();
  return boss && !boss->isBossDead ? boss : nullptr;
}

bool BossFightPlanner::BossMayBeOn(engine::World& world) {
  // A look over every object costs a level's worth of work: most of a run has no boss to find.
  if (!manager_) manager_ = engine::Ref<Manager>(world.FindObjectOfType<Manager>());
  if (!manager_) return true;
  const RunPhase phase = manager_->phase();
  return phase == RunPhase::WalkingToArena || phase == RunPhase::BossEntrance || phase == RunPhase::BossFight;
}

BossFightPlanner::Mover& BossFightPlanner::Track(GameObject* object, Vector2 at, float now, float dt) {
  for (Mover& m : movers_) {
    if (m.object.Get() != object) continue;
    if (dt > 0) m.velocity = (at - m.last) * (1.0f / dt);
    m.last = at;
    m.seenTwice = true;
    return m;
  }
  movers_.push_back({engine::Ref<GameObject>(object), at, now, false, {}});
  return movers_.back();
}

void BossFightPlanner::Gather(engine::World& world, const PlayerController& player, const Boss1Controller& boss,
                              float now, float dt) {
  threats_.clear();
  std::erase_if(movers_, [](const Mover& m) { return !m.object; });
  const Vector2 feet = Xy(player.transform().position());

  // The floor under the character and the walls that turn it.
  const engine::LayerMask ground = engine::LayerMask::Named({"Ground"});
  if (player.isGround())
    floorY_ = feet.y;
  else if (auto hit = engine::Physics2D::Raycast(feet, {0, -1}, 20.0f, ground))
    floorY_ = hit.point.y;
  xMin_ = -1e9f;
  xMax_ = 1e9f;
  hasItem_ = false;
  float nearestItem = 1e9f;
  const auto near = [&](Vector2 p) { return std::fabs(p.x - feet.x) < kReach && std::fabs(p.y - feet.y) < kReach; };
  const Vector2 g = engine::Physics2D::gravity();
  if (layerBullet_ < 0) {
    layerBullet_ = engine::Layers::NameToLayer("BossBullet");
    layerItem_ = engine::Layers::NameToLayer("Item");
    layerWall_ = engine::Layers::NameToLayer("Wall");
  }

  // One pass over the scene, sorted by layer: the walls that turn the character, bullets in
  // flight, thrown maces and the attack item.
  if (!objectsRead_ || objectsAt_ != world.structureVersion()) {
    world.AllObjects(scene_);
    objects_.clear();
    for (GameObject* object : scene_)
      if (object->GetComponent<AutoFitWall>() || object->GetComponent<ItemSpecialCheckCollider>() ||
          object->GetComponent<Boss1BulletCollision>() || object->GetComponent<BarrierrChecCollision>())
        objects_.emplace_back(object);
    scene_.clear();  // only its memory is kept
    objectsAt_ = world.structureVersion();
    objectsRead_ = true;
  }
  for (const engine::Ref<GameObject>& ref : objects_) {
    GameObject* object = ref.Get();
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) continue;
    const int layer = object->layer();
    if (layer == layerWall_) {
      if (const auto* wall = object->GetComponent<AutoFitWall>()) {
        const float x = wall->transform().position().x;
        if (wall->isLeft)
          xMin_ = std::max(xMin_, x + kWallHalf + kBodyRadius);
        else
          xMax_ = std::min(xMax_, x - kWallHalf - kBodyRadius);
      }
    } else if (layer == layerItem_) {
      const auto* item = object->GetComponent<ItemSpecialCheckCollider>();
      if (!item || item->typeSpecialItem != TypeSpecialItem::Attack_Boss || item->isEat) continue;
      const Vector2 at = Xy(object->transform().position());
      if (std::fabs(at.x - feet.x) < nearestItem) {
        nearestItem = std::fabs(at.x - feet.x);
        item_ = at;
        hasItem_ = true;
      }
    } else if (layer == layerBullet_) {
      Threat t;
      if (object->GetComponent<Boss1BulletCollision>()) {
        // A spent bullet (collider off) harms nothing.
        if (!CircleOf(*object, t.p0, t.radius) || !near(t.p0)) continue;
        if (auto* body = object->GetComponentInParent<engine::Rigidbody2D>()) {
          t.v0 = body->velocity();
          gravityScale_ = body->gravityScale();
          bulletMass_ = body->mass();
        }
        t.a = g * gravityScale_;
        threats_.push_back(t);
        continue;
      }
      // Thrown maces: out on a straight line and back again.
      if (!object->GetComponent<BarrierrChecCollision>() || !CircleOf(*object, t.p0, t.radius)) continue;
      const Mover& m = Track(object, t.p0, now, dt);
      if (!near(t.p0)) continue;
      const float age = now - m.firstSeen;
      t.kind = Threat::Kind::Path;
      if (m.seenTwice) {
        t.v0 = m.velocity;
        t.turnAt = age < kMaceLeg ? kMaceLeg - age : 1e9f;
        t.until = std::max(0.0f, 2 * kMaceLeg - age);
        threats_.push_back(t);
        continue;
      }
      // Just thrown: it flies at one of the three aims around where the character is.
      for (float side : {-1.0f, 0.0f, 1.0f}) {
        const Vector2 aim =
            feet + Vector2{side * Boss1Controller::MACE_TARGET_SPREAD, Boss1Controller::MACE_TARGET_RAISE};
        t.v0 = (aim - t.p0) * (1.0f / kMaceLeg);
        t.turnAt = kMaceLeg;
        t.until = 2 * kMaceLeg;
        threats_.push_back(t);
      }
    }
  }

  // The boss's body: on patrol, standing, or in a lunge.
  const Vector2 root = Xy(boss.transform().position());
  const Mover& bossMove = Track(&boss.gameObject(), root, now, dt);
  Threat body;
  bool hasBody = false;
  for (BarrierrChecCollision* part : boss.gameObject().GetComponentsInChildren<BarrierrChecCollision>())
    if (CircleOf(part->gameObject(), body.p0, body.radius)) {
      hasBody = true;
      break;
    }
  bodyAt_ = body.p0;
  bodyRadius_ = hasBody ? body.radius : 0.0f;
  if (hasBody) {
    if (lungeOn_ && now - lungeAt_ < 2 * kLungeLeg) {
      body.kind = Threat::Kind::Lunge;
      const Vector2 offset = body.p0 - root;
      body.p0 = lungeFrom_ + offset;
      body.target = lungeTo_ + offset;
      body.lungeTime = now - lungeAt_;
    } else {
      lungeOn_ = false;
      body.kind = Threat::Kind::Path;
      body.v0 = bossMove.seenTwice ? bossMove.velocity : Vector2{};
      body.xMin = boss.xStart + (body.p0.x - root.x);
      body.xMax = boss.xEnd + (body.p0.x - root.x);
    }
    threats_.push_back(body);
  }
  Anticipate(boss, feet, now, world.time().fixedDeltaTime);
}

void BossFightPlanner::Anticipate(const Boss1Controller& boss, Vector2 playerAt, float now, float fixedDt) {
  const engine::Animator* animator = boss.animator.Get();
  if (!animator || !animator->controller) return;
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
  const engine::AnimatorController& controller = *animator->controller;
  const int index = controller.FindState(info.name);
  if (index < 0 || !controller.states[static_cast<size_t>(index)].clip) return;
  const float stateTime = info.normalizedTime * info.length;
  const auto part = [&](const engine::Ref<GameObject>& p) {
    return p ? Xy(p->transform().position()) : Xy(boss.transform().position());
  };
  const Vector2 rootAt = Xy(boss.transform().position());
  const float sx = boss.transform().localScale().x;
  const Vector2 g = engine::Physics2D::gravity() * gravityScale_;
  const float bulletRadius = 0.3f;

  for (const engine::AnimationClip::Event& e : controller.states[static_cast<size_t>(index)].clip->events) {
    if (e.function != "StartFire") continue;
    const auto kind = static_cast<Kind>(e.intParameter);
    const float release = e.time - stateTime;  // seconds from now
    if (kind == Kind::CollapeAndDrop) {
      if (release > 0) {
        bossRest_ = rootAt;
        lungeOn_ = false;
      } else if (!lungeOn_ && release > -kLungeLeg) {
        // Released: it slams where the character was then.
        lungeOn_ = true;
        lungeFrom_ = bossRest_;
        lungeTo_ = playerAt;
        lungeAt_ = now + release;
      }
    }
    if (release <= 0) continue;
    const auto fall = [&](Vector2 from, Vector2 v, float extra) {
      Threat t;
      t.p0 = from;
      t.v0 = v;
      t.a = g;
      t.from = release + extra;
      t.radius = bulletRadius;
      threats_.push_back(t);
    };
    switch (kind) {
      case Kind::FireLeft:
        fall(part(boss.fingerLeft), {}, 0);
        break;
      case Kind::FireRight:
        fall(part(boss.fingerRight), {}, 0);
        break;
      case Kind::FireBoth:
        fall(part(boss.fingerLeft), {}, 0);
        fall(part(boss.fingerRight), {}, 0);
        break;
      case Kind::FireSpecial:
        for (float side : {-1.0f, 0.0f, 1.0f})
          fall(part(boss.mount) + Vector2{side * Boss1Controller::SPECIAL_SIDE_OFFSET * sx, 0}, {}, 0);
        break;
      case Kind::FireMultiFollowBullet: {
        const Vector2 f = part(boss.fingerLeft);
        fall(rootAt + (f - rootAt) * 1.5f, {}, 0.1f);
        fall(rootAt + (f - rootAt) * 1.1f, {}, 0.26f);
        fall(rootAt + (f - rootAt) * 1.5f, {}, 0.36f);
        break;
      }
      case Kind::High_Level_3_Bullet:
        for (float fx : {-0.5f, 0.0f, 0.5f})
          fall(part(boss.mount), Vector2{fx, -1} * (sx * Boss1Controller::LAUNCH_DOWN_FORCE * fixedDt / bulletMass_),
               0);
        break;
      case Kind::High_Level_4_Bullet:
        // The order of the four is drawn at release: each could come at each slot.
        for (int slot = 0; slot < 4; ++slot)
          for (float fx : {0.5f, 0.2f, -0.2f, -0.5f})
            fall(part(boss.mount), Vector2{fx, 1} * (sx * Boss1Controller::LAUNCH_UP_FORCE * fixedDt / bulletMass_),
                 0.2f * static_cast<float>(slot));
        break;
      case Kind::CollapeAndDrop: {
        if (bodyRadius_ <= 0) break;
        Threat t;
        t.kind = Threat::Kind::AimedLunge;
        t.p0 = bodyAt_;
        t.radius = bodyRadius_;
        t.target = t.p0 - rootAt;  // the body's offset from the point that lunges
        t.from = release;
        threats_.push_back(t);
        break;
      }
      case Kind::ThrowMace:
        for (float side : {-1.0f, 0.0f, 1.0f}) {
          Threat t;
          t.kind = Threat::Kind::AimedMace;
          t.p0 = part(boss.maceObj);
          t.target = {side * Boss1Controller::MACE_TARGET_SPREAD, Boss1Controller::MACE_TARGET_RAISE};
          t.from = release;
          t.until = release + 2 * kMaceLeg;
          t.radius = 0.45f;
          threats_.push_back(t);
        }
        break;
      default:
        break;
    }
  }
}

Vector2 BossFightPlanner::FeetAt(const PlanPath& path, int f) const {
  if (f < path.flightFrom) return paths_[path.own + static_cast<size_t>(f)];
  const size_t k = static_cast<size_t>(f - path.flightFrom);
  return {runX_[path.runFrom + k], flights_[path.flight].y[k]};
}

bool BossFightPlanner::PositionAt(const Threat& t, float time, const PlanPath& path, Vector2& out) const {
  if (time > t.until) return false;
  const auto playerAt = [&](float when) {
    const int f = std::clamp(static_cast<int>(std::lround(when / dt_)), 0, kHorizon);
    return FeetAt(path, f);
  };
  switch (t.kind) {
    case Threat::Kind::Ballistic: {
      if (time < t.from) return false;
      const float s = time - t.from;
      out = t.p0 + t.v0 * s + t.a * (0.5f * s * s);
      return out.y > floorY_ + t.radius * 0.5f;  // a bullet at the floor has burst
    }
    case Threat::Kind::Path: {
      const float outward = std::min(time, t.turnAt);
      const float back = std::max(0.0f, time - t.turnAt);
      out = t.p0 + t.v0 * (outward - back);
      if (t.xMax > t.xMin) out.x = Reflect(out.x, t.xMin, t.xMax);
      return true;
    }
    case Threat::Kind::Lunge: {
      const float s = std::min(t.lungeTime + time, 2 * kLungeLeg) / kLungeLeg;
      const float e = engine::EaseValue(engine::Ease::InBack, s <= 1 ? s : 2 - s);
      out = t.p0 + (t.target - t.p0) * e;
      return true;
    }
    case Threat::Kind::AimedLunge: {
      out = t.p0;
      if (time < t.from) return true;  // still standing there
      const Vector2 to = playerAt(t.from) + t.target;
      const float s = std::min(time - t.from, 2 * kLungeLeg) / kLungeLeg;
      out = t.p0 + (to - t.p0) * engine::EaseValue(engine::Ease::InBack, s <= 1 ? s : 2 - s);
      return true;
    }
    case Threat::Kind::AimedMace: {
      if (time < t.from) return false;
      const float s = time - t.from;
      const float u = s < kMaceLeg ? s / kMaceLeg : std::max(0.0f, 2 - s / kMaceLeg);
      out = t.p0 + (playerAt(t.from) + t.target - t.p0) * u;
      return true;
    }
  }
  return false;
}

void BossFightPlanner::RunAlong(const PlayerController& player) {
  // Walls turn the character back; nothing else changes its x.
  const float dt = dt_, xMin = xMin_, xMax = xMax_;
  float x = player.transform().position().x;
  float vx = player.moveInput() * player.speed;
  runX_.resize(kHorizon + 1);
  runX_[0] = x;
  for (int f = 0; f < kHorizon; ++f) {
    x += vx * dt;
    if (x < xMin) {
      x = xMin;
      vx = std::fabs(vx);
    } else if (x > xMax) {
      x = xMax;
      vx = -std::fabs(vx);
    }
    runX_[static_cast<size_t>(f) + 1] = x;
  }
}

size_t BossFightPlanner::FreeFlight(float y, float vy, int boost, float jumpForce, float g) {
  const auto same = [](float a, float b) { return engine::mathf::Bits(a) == engine::mathf::Bits(b); };
  for (size_t i = 0; i < flightCount_; ++i) {
    const Flight& flight = flights_[i];
    if (same(flight.y0, y) && same(flight.vy0, vy) && flight.boost0 == boost) return i;
  }
  // As Simulate follows the frames of a plan that has nothing more to do. The lists are kept
  // from one decision to the next.
  if (flightCount_ == flights_.size()) flights_.emplace_back();
  Flight& flight = flights_[flightCount_++];
  flight.y0 = y;
  flight.vy0 = vy;
  flight.boost0 = boost;
  flight.y.resize(kHorizon);
  const float dt = dt_, floorY = floorY_;
  int k = 0;
  for (; k < kHorizon; ++k) {
    if (boost > 0) {
      vy = jumpForce;
      --boost;
    } else {
      vy += g * dt;
    }
    y += vy * dt;
    const bool grounded = y <= floorY && vy <= 0;
    if (grounded) {
      y = floorY;
      vy = 0;
    }
    flight.y[static_cast<size_t>(k)] = y;
    if (grounded && boost == 0 && g <= 0) break;
  }
  // On the floor with nothing more to do: each frame falls a little, lands again and stands on
  // the floor.
  for (++k; k < kHorizon; ++k) flight.y[static_cast<size_t>(k)] = floorY;
  return flightCount_ - 1;
}

BossFightPlanner::Start BossFightPlanner::StartOf(const PlayerController& player, bool holding) const {
  const auto* rb = player.rb();
  Start s;
  s.y = player.transform().position().y;
  s.vy = holding || !rb ? 0.0f : rb->velocity().y;
  s.g = engine::Physics2D::gravity().y * (rb ? rb->gravityScale() : 1.0f);
  s.jumpForce = player.jumpForce;
  s.grounded = player.isGround();
  s.doubleJumped = player.doubleJump();
  s.holding = holding;
  s.boostMax = std::max(1, static_cast<int>(std::ceil(player.jumTime / dt_)));
  return s;
}

void BossFightPlanner::Simulate(const Plan& plan, const Start& start, size_t own, PlanPath& out) {
  // The run along x is the same for every plan but for the frames it holds still (RunAlong),
  // so only the height is followed here, and once the plan has nothing more to do the rest is
  // a flight many plans share (FreeFlight). Kept in locals: the path's floats could otherwise
  // alias the fields, read again each frame.
  const float dt = dt_, floorY = floorY_, jumpForce = start.jumpForce, g = start.g;
  const int wait = plan.wait, frames = plan.frames;
  const Act act = plan.act;
  float y = start.y;
  float vy = start.vy;
  bool grounded = start.grounded;
  bool second = start.doubleJumped;
  bool held = start.holding;
  int boost = 0;
  const int boostMax = start.boostMax;
  // The last frame the plan does something in.
  const int lastAct = act == Act::Jump ? wait : act == Act::Hold ? wait + frames - 1 : -1;
  size_t run = 0;  // frames run so far (held frames do not move along x)
  Vector2* path = &paths_[own];
  out = {own, kHorizon + 1, 0, 0};
  path[0] = {runX_[0], y};
  for (int f = 0; f < kHorizon; ++f) {
    if (act == Act::Hold && f >= wait && f < wait + frames) {
      // Held still: the same place every frame of the hold.
      const int end = std::min(wait + frames, kHorizon);
      std::fill(path + f + 1, path + end + 1, Vector2{runX_[run], y});
      held = true;
      vy = 0;
      f = end - 1;
      continue;
    }
    if (held) {
      held = false;
      vy = 0;
    }
    if (f > lastAct) {
      // From the next frame on the path is the shared flight, read in place.
      out.flightFrom = f + 1;
      out.flight = FreeFlight(y, vy, boost, jumpForce, g);
      out.runFrom = run + 1;
      return;
    }
    if (act == Act::Jump && f == wait && (grounded || !second)) {
      if (!grounded) second = true;
      vy = jumpForce;
      boost = std::min(frames, boostMax) - 1;
    } else if (boost > 0) {
      vy = jumpForce;
      --boost;
    } else {
      vy += g * dt;
    }
    ++run;
    y += vy * dt;
    grounded = y <= floorY && vy <= 0;
    if (grounded) {
      y = floorY;
      vy = 0;
      second = false;
    }
    path[f + 1] = {runX_[run], y};
  }
}

BossFightPlanner::Decision BossFightPlanner::Decide(engine::World& world, const PlayerController& player,
                                                    const Boss1Controller& boss, bool holding, float dt) {
  dt_ = dt > 0 ? dt : 1.0f / 60.0f;
  const float now = world.time().time;
  Gather(world, player, boss, now, dt_);

  plans_.clear();
  plans_.push_back({});  // run on (or fall, or let go of Hold)
  if (holding) {
    for (int h : {6, 12, 24, 48, kHorizon}) plans_.push_back({0, Act::Hold, h});
  } else {
    const bool canJump = player.isGround() || !player.doubleJump();
    if (canJump) {
      for (int b : {1, 4, 8, 14}) plans_.push_back({0, Act::Jump, b});
      for (int w : {6, 12, 20, 30})
        for (int b : {1, 14}) plans_.push_back({w, Act::Jump, b});
    }
    for (int h : {12, 24, 40, kHorizon}) plans_.push_back({0, Act::Hold, h});
    for (int w : {10, 20}) plans_.push_back({w, Act::Hold, 30});
  }

  // With many threats, every plan's path first: at each look, the box around the body circles
  // of all plans tells which threats can come near any of them. The others can neither hit nor
  // crowd a plan, so they are left out of the plans' checks. With a few, checking each of them
  // against every plan costs less than the box, and a plan's path is worked out only once the
  // plan is still in the running (a threat left in that is far from every plan neither hits
  // nor crowds one, so the outcome is the same either way).
  const bool sortOut = threats_.size() >= kSortOutFrom;
  constexpr size_t kPathLength = kHorizon + 1;
  paths_.resize(plans_.size() * kPathLength);
  RunAlong(player);
  flightCount_ = 0;
  planPaths_.resize(plans_.size());
  const Start start = StartOf(player, holding);
  for (size_t p = 0; p < (sortOut ? plans_.size() : 1); ++p) Simulate(plans_[p], start, p * kPathLength, planPaths_[p]);

  // Where each threat that does not aim at the character will be at each look: the same for
  // every plan, so worked out once.
  constexpr int kLooks = kHorizon / kCheckEvery;
  const auto aimed = [](const Threat& t) {
    return t.kind == Threat::Kind::AimedLunge || t.kind == Threat::Kind::AimedMace;
  };
  ahead_.resize(threats_.size() * kLooks);
  there_.resize(threats_.size() * kLooks);
  near_.clear();
  nearFrom_.assign(kLooks + 1, 0);
  for (int look = 0; look < kLooks; ++look) {
    const int f = (look + 1) * kCheckEvery;
    Vector2 lo, hi;
    if (sortOut) {
      lo = hi = FeetAt(planPaths_[0], f);
      for (size_t p = 1; p < plans_.size(); ++p) {
        const Vector2 q = FeetAt(planPaths_[p], f);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
      }
      lo.y += kBodyLow;
      hi.y += kBodyHigh;
    }
    for (size_t i = 0; i < threats_.size(); ++i) {
      const Threat& t = threats_[i];
      if (!aimed(t)) {
        const size_t k = i * kLooks + static_cast<size_t>(look);
        there_[k] = PositionAt(t, static_cast<float>(f) * dt_, planPaths_[0], ahead_[k]);
        if (!there_[k]) continue;
        if (!sortOut) {
          near_.push_back(static_cast<int>(i));
          continue;
        }
        const Vector2 q = ahead_[k];
        const float dx = std::max({lo.x - q.x, 0.0f, q.x - hi.x});
        const float dy = std::max({lo.y - q.y, 0.0f, q.y - hi.y});
        const float reach = t.radius + kBodyRadius + kWideMargin + kNearSlack;
        if (dx * dx + dy * dy >= reach * reach) continue;
      }
      near_.push_back(static_cast<int>(i));
    }
    nearFrom_[static_cast<size_t>(look) + 1] = near_.size();
  }

  // Plans are compared on: safer first (kHorizon + 1: safe), then with room to spare, then the
  // item sooner, then nothing to do now, then the shorter hold. A plan that could not beat the
  // best so far even if the rest of its look went as well as it can is left there: as if
  // nothing hit it, taking the item when its path first reaches it.
  const auto beats = [](const Outcome& a, const Outcome& b) {
    if (a.hit != b.hit) return a.hit > b.hit;
    if (a.roomy != b.roomy) return a.roomy;
    if (a.item != b.item) return a.item < b.item;
    if (a.quiet != b.quiet) return a.quiet;
    return a.hold < b.hold;
  };
  const auto bodyAt = [](Vector2 feet, Vector2& low, Vector2& high) {
    low = feet + Vector2{0, kBodyLow};
    high = feet + Vector2{0, kBodyHigh};
  };
  // No plan reaches the item before the look its run along x first comes within reach of it:
  // every plan's x at a frame is one the run had by then.
  const float itemReach = kItemRadius + kBodyRadius;
  int itemSoonest = kHorizon + 1;
  if (hasItem_) {
    bool within = false;
    for (int f = 0; f <= kHorizon && itemSoonest > kHorizon; ++f) {
      const float dx = item_.x - runX_[static_cast<size_t>(f)];
      within = within || dx * dx < itemReach * itemReach;
      if (within && f >= kCheckEvery && f % kCheckEvery == 0) itemSoonest = f;
    }
  }
  const Plan* best = nullptr;
  Outcome bestOutcome;
  for (size_t p = 0; p < plans_.size(); ++p) {
    const Plan& plan = plans_[p];
    const PlanPath& path = planPaths_[p];
    Outcome o;
    o.quiet = plan.wait > 0 || plan.act == Act::None;
    o.hold = plan.act == Act::Hold ? plan.frames : 0;
    if (best && !beats({kHorizon + 1, true, itemSoonest, o.quiet, o.hold}, bestOutcome)) continue;
    if (!sortOut && p > 0) Simulate(plan, start, p * kPathLength, planPaths_[p]);
    int item = kHorizon + 1;  // the first look its path reaches the item at
    if (hasItem_) {
      const float reach = itemReach;
      for (int f = itemSoonest; f <= kHorizon; f += kCheckEvery) {
        Vector2 low, high;
        bodyAt(FeetAt(path, f), low, high);
        if ((item_ - low).SqrMagnitude() < reach * reach || (item_ - high).SqrMagnitude() < reach * reach) {
          item = f;
          break;
        }
      }
    }
    int hit = kHorizon + 1;
    bool roomy = true;   // never nearer a threat than the wide margin
    bool given = false;  // up: it cannot beat the best
    for (int f = kCheckEvery; f <= kHorizon && hit > kHorizon; f += kCheckEvery) {
      if (best && !beats({kHorizon + 1, roomy, item, o.quiet, o.hold}, bestOutcome)) {
        given = true;
        break;
      }
      Vector2 low, high;
      bodyAt(FeetAt(path, f), low, high);
      const float time = static_cast<float>(f) * dt_;
      const int look = f / kCheckEvery - 1;
      for (size_t n = nearFrom_[static_cast<size_t>(look)]; n < nearFrom_[static_cast<size_t>(look) + 1]; ++n) {
        const size_t i = static_cast<size_t>(near_[n]);
        const Threat& t = threats_[i];
        Vector2 q;
        if (aimed(t)) {
          if (!PositionAt(t, time, path, q)) continue;
        } else {
          q = ahead_[i * kLooks + static_cast<size_t>(look)];
        }
        const float nearest = std::min((q - low).SqrMagnitude(), (q - high).SqrMagnitude());
        const float r = t.radius + kBodyRadius + kMargin;
        if (nearest < r * r) {
          hit = f;
          break;
        }
        const float wide = t.radius + kBodyRadius + kWideMargin;
        if (nearest < wide * wide) roomy = false;
      }
    }
    if (given) continue;
    if (item >= hit) item = kHorizon + 1;  // an item taken as it dies is no use
    o.hit = hit;
    o.roomy = roomy;
    o.item = item;
    if (!best || beats(o, bestOutcome)) {
      best = &plan;
      bestOutcome = o;
    }
  }

  Decision d;
  if (!best || best->wait > 0 || best->act == Act::None) return d;
  if (best->act == Act::Jump)
    d.jumpFrames = best->frames;
  else
    d.hold = true;
  return d;
}

}  // namespace quillbox
