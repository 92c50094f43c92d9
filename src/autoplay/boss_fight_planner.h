#pragma once
// The built-in player's boss fight. It foresees what can hurt the character in the next second
// and a half: bullets in flight and thrown maces, the boss's body on patrol or in a lunge, and
// the attacks the boss is winding up (read from its animation: the attack's state and the
// moment its clip releases it). A handful of short plans (run on, jump now or a little later,
// hold still for a while) are played forward against all of that; the first step of the best
// safe plan is taken, preferring the plan that reaches the attack item first.

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "gameplay/manager.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace quillbox {

class Boss1Controller;
class PlayerController;

class BossFightPlanner {
 public:
  // This frame's buttons.
  struct Decision {
    int jumpFrames = 0;  // press Jump now and keep it down this many frames
    bool hold = false;   // have Hold down this frame
  };

  // The boss a fight is on with: alive and not dying; null when there is none.
  Boss1Controller* FightingBoss(engine::World& world);

  // `holding`: Hold is down now. `dt`: the frame time.
  Decision Decide(engine::World& world, const PlayerController& player, const Boss1Controller& boss, bool holding,
                  float dt);

 private:
  enum class Act { None, Jump, Hold };
  struct Plan {
    int wait = 0;  // frames of doing nothing first
    Act act = Act::None;
    int frames = 0;  // jump boost or hold length
  };
  // Something deadly, as it will move: a ballistic fall, a straight path that turns back once,
  // or a lunge at a point and back. "Aimed" threats are not released yet and will aim at where
  // the character is at their release, which each plan answers for itself.
  struct Threat {
    enum class Kind { Ballistic, Path, Lunge, AimedLunge, AimedMace } kind = Kind::Ballistic;
    engine::Vector2 p0, v0, a;
    float from = 0;       // seconds from now until it is there
    float until = 1e9f;   // seconds from now until it is gone
    float turnAt = 1e9f;  // Path: when it turns back
    float radius = 0;
    engine::Vector2 target;    // Lunge: where it slams; AimedMace: aim offset
    float lungeTime = 0;       // Lunge: seconds into the lunge now
    float xMin = 0, xMax = 0;  // Path: a patrol turns at these (none when equal)
  };
  // Where a plan's feet are at each frame of the look ahead (read through FeetAt): its own
  // frames in paths_ from `own` on, then from frame `flightFrom` on the flight it shares with
  // other plans, the heights of flights_[flight] beside the run along x from runX_[runFrom].
  // Places in those lists rather than pointers into them: the lists grow between decisions.
  struct PlanPath {
    size_t own = 0;
    int flightFrom = 0;
    size_t flight = 0;
    size_t runFrom = 0;
  };
  // How a plan fares over the look ahead.
  struct Outcome {
    int hit = 0;         // the frame it is hit in (past the look ahead: never)
    bool roomy = false;  // never nearer a threat than the wide margin
    int item = 0;        // the frame it takes the attack item in
    bool quiet = false;  // nothing to do now
    int hold = 0;        // frames of holding
  };
  struct Mover {
    engine::Ref<engine::GameObject> object;
    engine::Vector2 last;
    float firstSeen = 0;
    bool seenTwice = false;
    engine::Vector2 velocity;
  };

  void Gather(engine::World& world, const PlayerController& player, const Boss1Controller& boss, float now, float dt);
  void Anticipate(const Boss1Controller& boss, engine::Vector2 playerAt, float now, float fixedDt);
  // The feet of `path` at frame `f` of the look ahead.
  engine::Vector2 FeetAt(const PlanPath& path, int f) const;
  // `path`: where the character's feet are at each frame of the look ahead.
  bool PositionAt(const Threat& t, float time, const PlanPath& path, engine::Vector2& out) const;
  // Where the character runs along x frame by frame from now on, never holding still.
  void RunAlong(const PlayerController& player);
  // The character as every plan of a decision starts from.
  struct Start {
    float y = 0, vy = 0;
    float g = 0, jumpForce = 0;
    bool grounded = false, doubleJumped = false, holding = false;
    int boostMax = 1;  // frames a held jump keeps its speed
  };
  Start StartOf(const PlayerController& player, bool holding) const;
  // Needs RunAlong first. Writes the plan's own frames into paths_ from `own` on (room for the
  // whole look ahead) and says in `out` where each frame is read.
  void Simulate(const Plan& plan, const Start& start, size_t own, PlanPath& out);
  // The heights frame by frame of a character that does nothing more, from a frame it begins
  // at height `y`, rising at `vy`, with `boost` frames of jump boost left; worked out once a
  // decision for each such start. Returns its place in flights_.
  size_t FreeFlight(float y, float vy, int boost, float jumpForce, float g);
  Mover& Track(engine::GameObject* object, engine::Vector2 at, float now, float dt);

  // Whether the run is where a boss can be: from the walk to an arena to the end of the fight.
  // Without a run manager (a fight set up alone) it may be at any time.
  bool BossMayBeOn(engine::World& world);

  static constexpr int kLookForBossEvery = 20;  // frames
  engine::Ref<Boss1Controller> boss_;
  engine::Ref<Manager> manager_;
  int layerBullet_ = -1, layerItem_ = -1, layerWall_ = -1;
  // The objects of the scene Gather can take anything from (those with a wall, an item, a
  // bullet or a mace on them), in the scene's order, as of the world's structureVersion()
  // `objectsAt_`: a look over the whole scene is needed only once something was made,
  // destroyed or changed.
  std::vector<engine::GameObject*> scene_;
  std::vector<engine::Ref<engine::GameObject>> objects_;
  std::uint64_t objectsAt_ = 0;
  bool objectsRead_ = false;
  std::vector<Threat> threats_;
  std::vector<Mover> movers_;
  std::vector<Plan> plans_;
  std::vector<engine::Vector2> paths_;  // every plan's, one after the other
  std::vector<float> runX_;
  struct Flight {
    float y0 = 0, vy0 = 0;
    int boost0 = 0;
    std::vector<float> y;
  };
  std::vector<Flight> flights_;
  size_t flightCount_ = 0;  // those of this decision
  std::vector<PlanPath> planPaths_;
  std::vector<engine::Vector2> ahead_;  // threat positions at each look, for those that do not aim
  std::vector<char> there_;
  // The threats that come near some plan at each look, in order: those of look k are
  // near_[nearFrom_[k]] up to near_[nearFrom_[k + 1]].
  std::vector<int> near_;
  std::vector<size_t> nearFrom_;
  // The lunge in flight: where it left from, where it slams, when it was released.
  bool lungeOn_ = false;
  engine::Vector2 lungeFrom_, lungeTo_;
  float lungeAt_ = 0;
  engine::Vector2 bossRest_;  // where the boss stood as its lunge wound up
  engine::Vector2 bodyAt_;    // the boss's body now
  float bodyRadius_ = 0;
  float gravityScale_ = 0.5f;  // of the bullets, as last seen
  float bulletMass_ = 0.4f;
  float floorY_ = 0;
  float xMin_ = -1e9f, xMax_ = 1e9f;  // where the walls turn the character
  engine::Vector2 item_;
  bool hasItem_ = false;
  float dt_ = 1.0f / 60.0f;
};

}  // namespace quillbox
