/*
 * Judges levels against the rules of play and turns each breach into a LevelProblem with a text
 * for the user. CheckLevel looks at one level by itself: it works out the x range each deadly
 * object can reach and merges the floor's pieces into spans to find bare edges and gaps. CheckFile
 * runs it on each level, then compares the levels with each other and collects the kinds used over
 * the whole file. RunOnFile parses a file, prints what CheckFile found and returns the exit
 * status. Nothing is kept between calls and the levels are only read.
 */
#include "editor/level_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/files.h"
#include "engine/serialization/field_ranges.h"

namespace quillbox {

namespace {

// Tolerance in level units, so that a value lying exactly on a limit is not refused for float
// rounding.
constexpr float kEpsilon = 1e-3f;
// A hammer's head swings 40 degrees each way: its far edge stays within 2.6 of the pivot in x.
constexpr float kHammerReach = 2.6f;

bool IsDeadly(TypeItem t) {
  switch (t) {
    case TypeItem::Barrier:
    case TypeItem::BarrierMove:
    case TypeItem::BarrierMoveVertical:
    case TypeItem::Rope_Hammer:
    case TypeItem::Bird:
    case TypeItem::Thorns:
      return true;
    default:
      return false;
  }
}

// The kinds that must have a movement time and whose path widens ReachX. The hammer is left out:
// its swing is already part of its half extent.
bool IsMover(TypeItem t) {
  return t == TypeItem::BarrierMove || t == TypeItem::BarrierMoveVertical || t == TypeItem::Bird;
}

// Half widths of the deadly shapes.
float HalfExtent(TypeItem t) {
  // Measured at scale 1; ReachX multiplies by the object's own scale. A new deadly kind needs an
  // entry here as well as in IsDeadly, or it is measured with the 0.5 of the default.
  switch (t) {
    case TypeItem::Barrier:
      return 0.43f;
    case TypeItem::Thorns:
      return 0.45f;
    case TypeItem::BarrierMove:
      return 0.95f;
    case TypeItem::BarrierMoveVertical:
      return 0.45f;
    case TypeItem::Bird:
      return 0.4f;
    case TypeItem::Rope_Hammer:
      return kHammerReach;
    default:
      return 0.5f;
  }
}

std::string Number(float v) {
  std::ostringstream s;
  // In double: a float near its largest times 100 would be an infinity.
  s << std::round(static_cast<double>(v) * 100) / 100;
  return s.str();
}

std::string Name(TypeItem t) { return std::string(ToName(t)); }

// The x range a deadly object can reach, the path of a mover included.
std::pair<float, float> ReachX(const JsItemData& item) {
  // The scale may be negative for a mirrored object; the width stays positive.
  const float half = HalfExtent(item.type) * std::fabs(item.localScale.x);
  float lo = item.localPosition.x - half, hi = item.localPosition.x + half;
  if (IsMover(item.type) && item.animatorPosition) {
    const JsAnimatorPosition& m = *item.animatorPosition;
    // A clip moves only left or up.
    const bool moves = m.isMoveByTween || m.type == TypeMoveTransform::Move_Horizontal_To_Left ||
                       m.type == TypeMoveTransform::Move_Vertical_To_Up;
    // Vertical movement leaves the x range alone. A BarrierMove at x 1, scale 1, moving 2 to the
    // left covers 0.05..1.95 at rest and -1.95..1.95 with its path. Movement to the right counts
    // when it is done by tween.
    if (moves && m.type == TypeMoveTransform::Move_Horizontal_To_Left)
      lo -= m.delta;
    else if (moves && m.type == TypeMoveTransform::Move_Horizontal_To_Right)
      hi += m.delta;
  }
  return {lo, hi};
}

// Ground at another height is no floor: it does not close a gap, and a boss arena refuses it as
// raised.
bool OnFloor(const JsItemData& item) {
  return item.type == TypeItem::Ground && std::fabs(item.localPosition.y - LevelChecks::kFloorY) < kEpsilon;
}

// The floor's pieces as x spans, merged, left to right.
std::vector<std::pair<float, float>> FloorSpans(const JsLevelData& level) {
  std::vector<std::pair<float, float>> spans;
  for (const JsItemData& item : level.listItem) {
    if (!OnFloor(item)) continue;
    // A piece of ground is one unit wide at scale 1.
    const float half = 0.5f * std::fabs(item.localScale.x);
    spans.push_back({item.localPosition.x - half, item.localPosition.x + half});
  }
  // Sorted by left edge, so a piece can only join the last merged span.
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<float, float>> merged;
  for (const auto& s : spans) {
    // Pieces at x -8 and -7 with scale 1 give -8.5..-7.5 and -7.5..-6.5, which become -8.5..-6.5.
    // The tolerance joins pieces whose touching edges differ by rounding, and the larger right end
    // is kept when one piece lies inside another.
    if (!merged.empty() && s.first <= merged.back().second + kEpsilon)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

// One span must cover the range alone, so the spans have to be merged first.
bool Covered(const std::vector<std::pair<float, float>>& spans, float lo, float hi) {
  for (const auto& s : spans)
    if (s.first <= lo + kEpsilon && s.second >= hi - kEpsilon) return true;
  return false;
}

// The widest stretch of [lo, hi] without floor.
float WidestGap(const std::vector<std::pair<float, float>>& spans, float lo, float hi, float& at) {
  // x is how far the floor reaches so far. Spans -8.45..-2 and 2..8.45 move x to -2, then find the
  // gap of 4 that starts there.
  float widest = 0, x = lo;
  at = lo;
  for (const auto& s : spans) {
    if (s.second <= x) continue;
    if (s.first > x && s.first - x > widest) {
      widest = std::min(s.first, hi) - x;
      at = x;
    }
    x = std::max(x, s.second);
    if (x >= hi) break;
  }
  // The stretch after the last span. With no floor at all this is the whole range, 16.9 units from
  // x -8.45; when the floor reaches past hi the difference is negative and adds nothing.
  if (hi - x > widest) {
    widest = hi - x;
    at = x;
  }
  return widest;
}

}  // namespace

// Positions count from 0 and are shown from 1. The list must be the one that was checked, since
// the name is looked up in it; a position past its end gets an empty name.
std::string LevelProblem::Describe(const std::vector<JsLevelData>& levels) const {
  if (level < 0) return text;
  std::string name = level < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(level)].name : "";
  return "level " + std::to_string(level + 1) + " (" + name + "): " + text;
}

std::vector<LevelProblem> LevelChecks::CheckLevel(const JsLevelData& level, int index) {
  std::vector<LevelProblem> out;
  auto problem = [&](std::string text) { out.push_back({index, std::move(text)}); };
  for (size_t k = 0; k < level.listItem.size(); ++k) {
    const JsItemData& item = level.listItem[k];
    // Items are numbered from 1, as the inspector shows them.
    const std::string what = Name(item.type) + " " + std::to_string(k + 1);
    const float x = item.localPosition.x;
    // The ranges its fields declare (the inspector refuses the same values).
    for (const engine::FieldRangeProblem& p : engine::FieldsOutOfRange(item))
      problem(what + ": " + p.path + " " + p.text);
    // The two must agree: a Special_Item carries something, and any other kind carries None.
    if ((item.typeSpecialItem != TypeSpecialItem::None) != (item.type == TypeItem::Special_Item))
      problem(what + (item.type == TypeItem::Special_Item ? " carries no special item" : " carries a special item"));
    if (item.typeSpecialItem == TypeSpecialItem::Attack_Boss)
      problem(what + ": Attack_Boss items are placed by the boss fight, not by levels");
    // Written as "not above 0" so that a NaN fails too. The missing record is tested first because
    // the time is read through it.
    if (IsMover(item.type) && (!item.animatorPosition || !(item.animatorPosition->timeToMove > 0)))
      problem(what + " needs a movement time above 0");
    if (IsDeadly(item.type)) {
      const auto [lo, hi] = ReachX(item);
      // The limits are -5.45 and 5.45. The two checks below are tighter, at 4.95 on the right and
      // -4.7 on the left, so one object can be reported more than once. A Barrier at x 4.6, scale
      // 1, reaches 5.03: it passes here and fails the next check.
      if (lo < -kHalfWidth + kSafeEdge - kEpsilon || hi > kHalfWidth - kSafeEdge + kEpsilon)
        problem(what + " reaches x " + Number(lo) + ".." + Number(hi) + ": nothing deadly within " + Number(kSafeEdge) +
                " units of the screen's edges");
      if (hi > kRespawnClear + kEpsilon)
        problem(what + " reaches x " + Number(hi) + ": a character coming back at x " + Number(kHalfWidth - kSafeEdge) +
                " (3 units into the next screen's left) would touch it");
      if (lo < kFirstDeadly - kEpsilon)
        problem(what + " reaches x " + Number(lo) +
                ": a character coming back 3 units left of the screen meets it within 1.5 s (keep it right of x " +
                Number(kFirstDeadly) + ")");
    }
    if (item.type == TypeItem::Spring && std::fabs(x) > kHalfWidth - kSafeEdge + kEpsilon)
      problem(what + ": a spring at the screen's edge would throw an entering character");
  }
  // The items are left out because each was checked above under its own name and number.
  for (const engine::FieldRangeProblem& p : engine::FieldsOutOfRange(level, {"listItem"}))
    problem(p.path + " " + p.text);
  const auto floor = FloorSpans(level);
  // Characters enter and leave over the three cells at each edge.
  constexpr float kEdgeGround = 2.95f;
  // The messages spell out -5.5 and 5.5, which come from 8.45 less 2.95; change them together with
  // the constants.
  if (!Covered(floor, -kHalfWidth, -kHalfWidth + kEdgeGround))
    problem("needs ground along the left edge (x -8.45..-5.5): characters enter there");
  if (!Covered(floor, kHalfWidth - kEdgeGround, kHalfWidth))
    problem("needs ground along the right edge (x 5.5..8.45): characters leave there");
  float at = 0;
  const float gap = WidestGap(floor, -kHalfWidth, kHalfWidth, at);
  if (gap > kMaxGap + kEpsilon)
    problem("has a gap of " + Number(gap) + " units from x " + Number(at) + ": at most " + Number(kMaxGap) +
            " can be jumped");
  if (level.typeBoss != TypeBoss::Normal) {
    // Stricter than the jump limit: a gap of 4 passes in a normal level and fails here.
    if (gap > kEpsilon) problem("is a boss arena: it needs a whole floor");
    for (size_t k = 0; k < level.listItem.size(); ++k) {
      const JsItemData& item = level.listItem[k];
      const bool raised = item.type == TypeItem::Ground && !OnFloor(item);
      if (IsDeadly(item.type) || item.type == TypeItem::Spring || item.type == TypeItem::Special_Item || raised)
        problem("is a boss arena: no " + std::string(raised ? "raised Ground" : Name(item.type)) + " in it (item " +
                std::to_string(k + 1) + ")");
    }
    if (level.scoreBonus <= 0) problem("is a boss level: it needs a bonus above 0");
  }
  return out;
}

std::vector<LevelProblem> LevelChecks::CheckFile(const std::vector<JsLevelData>& levels) {
  std::vector<LevelProblem> out;
  for (size_t i = 0; i < levels.size(); ++i) {
    auto level = CheckLevel(levels[i], static_cast<int>(i));
    out.insert(out.end(), level.begin(), level.end());
  }
  auto fileProblem = [&](std::string text) { out.push_back({-1, std::move(text)}); };
  std::map<std::string, size_t> names;
  for (size_t i = 0; i < levels.size(); ++i) {
    // emplace keeps the first level with a name. If levels 3, 7 and 9 share one, both 7 and 9 are
    // reported as repeating level 3.
    auto [it, fresh] = names.emplace(levels[i].name, i);
    if (!fresh)
      out.push_back({static_cast<int>(i), "the name is also used by level " + std::to_string(it->second + 1)});
  }
  // Three blocks of 15, so 45 levels.
  const size_t needed = 3 * static_cast<size_t>(kBlock);
  if (levels.size() < needed)
    fileProblem(std::to_string(levels.size()) + " levels: the game needs at least " + std::to_string(needed));
  for (size_t i = 0; i < levels.size(); ++i) {
    // True for levels 15, 30 and 45. Later blocks have no boss, so one in level 60 is reported.
    const bool closesBlock = (i + 1) % kBlock == 0 && i < needed;
    const bool boss = levels[i].typeBoss != TypeBoss::Normal;
    if (closesBlock != boss)
      out.push_back({static_cast<int>(i), boss ? "holds a boss, but bosses close the blocks of 15 only"
                                               : "closes a block of 15 and needs a boss"});
    // The boss pays the bonus of the level after its own: that level carries the same one.
    if (boss && i + 1 < levels.size() && levels[i + 1].scoreBonus != levels[i].scoreBonus)
      out.push_back({static_cast<int>(i + 1),
                     "follows a boss level: it needs the boss's bonus " + std::to_string(levels[i].scoreBonus)});
  }
  const std::pair<size_t, TypeBoss> expected[] = {{kBlock - 1, TypeBoss::Boss1_Low},
                                                  {2 * kBlock - 1, TypeBoss::Boss1_Normal}};
  // A level without a boss is skipped here because the loop above has already reported it.
  for (const auto& [i, boss] : expected)
    if (i < levels.size() && levels[i].typeBoss != TypeBoss::Normal && levels[i].typeBoss != boss)
      out.push_back({static_cast<int>(i),
                     "holds " + std::string(ToName(levels[i].typeBoss)) + ": it needs " + std::string(ToName(boss))});
  // The size is compared first, since a shorter file has no level at this position.
  if (needed <= levels.size() && levels[needed - 1].typeBoss != TypeBoss::Normal &&
      !IsLastBoss(levels[needed - 1].typeBoss))
    out.push_back({static_cast<int>(needed - 1), "needs a last boss (a kind named ..._High)"});

  std::set<TypeItem> kinds;
  std::map<TypeSpecialItem, std::vector<size_t>> specials;
  for (size_t i = 0; i < levels.size(); ++i)
    for (const JsItemData& item : levels[i].listItem) {
      kinds.insert(item.type);
      // The level is added once for each item, so two in one level also count as placed twice,
      // with the same level number named twice.
      if (item.typeSpecialItem != TypeSpecialItem::None) specials[item.typeSpecialItem].push_back(i);
    }
  std::string missing;
  for (TypeItem kind : AllValues<TypeItem>())
    if (!kinds.count(kind)) missing += (missing.empty() ? "" : ", ") + Name(kind);
  if (!missing.empty()) fileProblem("no level uses " + missing);
  for (TypeSpecialItem type : AllValues<TypeSpecialItem>()) {
    if (type == TypeSpecialItem::None || type == TypeSpecialItem::Attack_Boss) continue;
    // The lookup makes an empty entry for a type no level carries, which the next test then
    // reports.
    const auto& where = specials[type];
    if (where.empty())
      fileProblem("no level carries " + std::string(ToName(type)));
    else if (where.size() > 1)
      fileProblem(std::string(ToName(type)) + " is placed " + std::to_string(where.size()) + " times (levels " +
                  std::to_string(where[0] + 1) + " and " + std::to_string(where[1] + 1) + "): each special item once");
  }
  return out;
}

int LevelChecks::RunOnFile(const std::string& file) {
  const auto text = engine::Files::ReadAllText(file);
  std::vector<JsLevelData> levels;
  try {
    // A failed read is thrown like a parse error, so that both end in the message on stderr and
    // status 2. Problems found in a readable file go to stdout.
    if (!text) throw engine::FieldError(file + ": could not be read");
    levels = engine::ReadOutsideText(file, [&] { return LevelDataFile::Parse(*text, file); }).data;
  } catch (const engine::FieldError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  const auto problems = CheckFile(levels);
  for (const LevelProblem& p : problems) std::printf("%s: %s\n", file.c_str(), p.Describe(levels).c_str());
  if (problems.empty()) std::printf("%s: %zu levels, every check passed\n", file.c_str(), levels.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace quillbox
