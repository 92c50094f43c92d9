// The running character against the faces of ground built from unit tiles, as levels build it:
// the far face of a pit, a step, a staircase and a wall. With no input he must fall past a face
// or go on over it, never hang beside it in the air: caught on a tile's corner, the run would
// stop until the player jumped.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace player_test {
namespace {

// Columns of stacked unit tiles: column i stands at x from `left + i` and is `heights[i]` tiles
// high above a floor row whose top is kGroundTop (0: the floor row only; -1: no tile at all).
struct FaceCase {
  const char* name;
  bool floorBefore;  // tiles under the approach, left of the face
  std::vector<int> heights;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

constexpr float kFaceX = 2.0f;  // the left side of the first column

class VerticalFaceTest : public PlayerTest, public ::testing::WithParamInterface<FaceCase> {
 protected:
  VerticalFaceTest() : PlayerTest(1.0f / 60.0f) {}

  void Tile(float left, float top) { Block("Ground", left + 0.5f, top, {1, 1}, "Ground"); }

  void Build(const FaceCase& c) {
    if (c.floorBefore)
      for (int i = 0; i < 12; ++i) Tile(kFaceX - 12.0f + static_cast<float>(i), kGroundTop);
    for (size_t i = 0; i < c.heights.size(); ++i)
      for (int row = 0; row <= c.heights[i]; ++row)
        Tile(kFaceX + static_cast<float>(i), kGroundTop + static_cast<float>(row));
    // The far side: flat ground to run on, at the height of the last column.
    const int last = c.heights.empty() ? 0 : c.heights.back();
    for (int i = 0; i < 12; ++i)
      for (int row = 0; row <= std::max(last, 0); ++row)
        Tile(kFaceX + static_cast<float>(c.heights.size() + i), kGroundTop + static_cast<float>(row));
  }

  // Runs the character from (x, feet) with no input for three seconds. Returns what went
  // wrong, or nothing: hanging still in the air for a third of a second anywhere on the way.
  std::string RunFrom(float x, float feet) {
    Spawn({x, feet, 0});
    Vector3 before = Pos();
    int still = 0;
    for (int frame = 0; frame < 180 && player; ++frame) {
      w.Step();
      if (!player) break;  // fell out of the world
      const Vector3 now = Pos();
      const bool moved = std::abs(now.x - before.x) + std::abs(now.y - before.y) > 0.005f;
      still = (!moved && !player->isGround()) ? still + 1 : 0;
      if (still >= 20) {
        std::ostringstream out;
        out << "hangs at (" << now.x << ", " << now.y << ") from frame " << frame - 19;
        return out.str();
      }
      before = now;
    }
    return {};
  }
};

TEST_P(VerticalFaceTest, TheKnightFallsPastOrGoesOnNeverHangs) {
  const FaceCase& c = GetParam();
  Build(c);
  // Every meeting with the face: dropped from a little above the first column's top to well
  // below it, from near and from further back.
  const float top = kGroundTop + static_cast<float>(c.heights.front());
  for (int back = 0; back < 6; ++back) {
    for (int drop = 0; drop < 30; ++drop) {
      const float x = kFaceX - 0.4f - 0.23f * static_cast<float>(back);
      const float feet = top + 1.6f - 0.1f * static_cast<float>(drop);
      if (c.floorBefore && feet < kGroundTop + 0.05f) continue;  // not inside the floor
      const std::string fault = RunFrom(x, feet);
      ASSERT_EQ(fault, "") << "from (" << x << ", " << feet << ")";
      if (player) w->Destroy(&player->gameObject());
      w.Step();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, VerticalFaceTest,
                         ::testing::Values(
                             // The far side of a pit: one row of tiles, nothing under the approach.
                             FaceCase{"PitFace", false, {0}},
                             // A one-tile step up from the floor.
                             FaceCase{"Step", true, {1}},
                             // A staircase of three steps.
                             FaceCase{"Staircase", true, {1, 2, 3}},
                             // A wall four tiles high.
                             FaceCase{"Wall", true, {4}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace player_test
