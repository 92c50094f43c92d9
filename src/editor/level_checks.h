#pragma once
// The checks every level file must pass before it ships: every value within the range its field
// declares (an object on the screen, a movement's distance and duration, a bonus); each level
// has safe ground where a respawned or entering character lands, no gap it cannot jump, nothing
// deadly where it enters, where a character coming back stands or too soon after, flat boss arenas with a bonus; the
// file has a boss closing each block of fifteen, unique names, every object kind and each special item once. The editor
// shows them before it saves; the command line (--check-levels FILE) and the tests run them on the file.

#include <string>
#include <vector>

#include "data/level_data.h"

namespace quillbox {

struct LevelProblem {
  int level = -1;  // position in the file, -1 for the file as a whole
  std::string text;
  // "level 12 (Meadow_12): ..." or the text alone for the file.
  std::string Describe(const std::vector<JsLevelData>& levels) const;
};

class LevelChecks {
 public:
  static constexpr float kHalfWidth = kLevelHalfWidth;  // half the visible width: x from -8.45 to 8.45
  static constexpr float kFloorY = -4;                  // a floor piece's pivot: its top is at -3
  static constexpr float kSafeEdge = 3;                 // a respawned character enters 3 units left of the screen
  // A character coming back stands 3 units into the next screen's left, half his width (0.3)
  // either side, and must not touch anything deadly with a 0.2 margin: nothing deadly right of this.
  static constexpr float kRespawnClear = kHalfWidth - kSafeEdge - 0.3f - 0.2f;  // 4.95
  // From 3 units left of the screen he needs 1.5 s at the run speed of 4.5 to see the first
  // deadly thing coming: nothing deadly left of this.
  static constexpr float kFirstDeadly = -kHalfWidth - kSafeEdge + 1.5f * 4.5f;  // -4.7
  static constexpr float kMaxGap = 5;  // a held double jump clears about 6 units
  static constexpr int kBlock = 15;    // a boss closes each block of fifteen levels

  // Problems of one level at position `index` (its own rules only).
  static std::vector<LevelProblem> CheckLevel(const JsLevelData& level, int index);
  // Every level's problems, then the file's.
  static std::vector<LevelProblem> CheckFile(const std::vector<JsLevelData>& levels);
  // Reads and checks a level file and prints what it finds: 0 when it passes, 1 with problems,
  // 2 when it cannot be read.
  static int RunOnFile(const std::string& file);
};

}  // namespace quillbox
