#pragma once
// Builds the run's levels one camera step ahead and keeps only three of them: the one behind,
// the one on screen and the one ahead.
//
// No frame is spent on a whole level: a frame does one step of the work, about as costly as
// any other. The level ahead, off screen for seconds yet, is made a piece a frame, each piece
// made hidden in one frame and woken (its bodies made) in the next. Pieces that move on their
// own come first and wake together, a few frames after the build began, so that they keep
// time with one another as the level was designed. Then the oldest level, two screens behind,
// is taken down a piece a frame (a standing level costs every frame), and then the rest of the
// new level is made. Anything else that hangs under the oldest root (an arena's walls) goes at
// once, and whatever is still to be made or taken down when the next level is started is done
// in that frame; the run also finishes a build when the camera starts moving to that level,
// however many pieces it has. A level with more pieces than the frames left before that move
// (the watched character's run to the camera's trigger, at its speed) takes as many pieces a
// frame as it needs to be whole by then, so that no frame carries the rest of it at once.

#include <memory>
#include <vector>

#include "data/data_templates_object.h"
#include "data/level_data.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/routine.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"
#include "gameplay/follow_camera.h"

namespace quillbox {

class CreateLevel : public engine::Component {
  QB_COMPONENT(CreateLevel, engine::Component)

 public:
  // Authored: the scene's ground (its height places extra lives) and the template table.
  engine::Ref<engine::GameObject> ground;
  engine::Asset<DataTemplatesObject> dataTemplates;

  // Roots of the levels that exist, oldest first.
  std::vector<engine::Ref<engine::GameObject>> ListCurrentLevel;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, ground);
    QB_FIELD(v, dataTemplates);
  }

  // The root of the level built last; null before the first build and once it is destroyed.
  engine::GameObject* CurrentLevelObject() const { return currentLevelObject_.Get(); }

  // Starts the level of the run's level counter at (pos.x, 0, pos.z): its root now, its pieces
  // over the next frames; takes the oldest off the list when three already exist.
  void CreateNextLevel(engine::Vector3 pos);
  // Takes the oldest level off the list while more than two exist: what was not built from its
  // record goes at the end of the frame, its pieces over the next frames, its root last.
  void RemoveOldLevel();
  // Starts making the level's objects under `root`, a step a frame: those that move on their
  // own first, then (once the oldest level is down) the others, each group in list order; stars
  // appear one after another, 0.3 s apart counted from now, the first in the next frame (one
  // made later than its turn shows as it wakes, though never in the frame it was made).
  void LoadItemByListItem(const JsLevelData& level, engine::GameObject& root);
  // The camera whose next step the build is paced for; without one, a piece a frame.
  void SetPaceCamera(FollowCamera* camera) { paceCamera_ = engine::Ref<FollowCamera>(camera); }
  // Places `number` extra lives near the right edge of the screen in the newest level; nothing
  // before the first build.
  void CreateLivePlus(int number);

  // Whether pieces of the newest level are still to be made or woken.
  bool IsBuilding() const { return building_; }
  // Whether pieces of a level taken off the list are still to be destroyed.
  bool IsTakingDown() const { return !retiring_.empty(); }
  // Makes and wakes at once whatever is left of the newest level (a star not yet due still
  // waits for its turn, and one due shows in the next frame).
  void FinishBuilding();
  // Whether pieces are still to be made or pieces of a level taken off the list destroyed.
  bool HasPendingWork() const { return IsBuilding() || IsTakingDown(); }
  // Makes whatever is left of the newest level and destroys (at the end of the frame) whatever
  // is left of the levels taken off the list.
  void FinishPendingWork();

 protected:
  void Update() override;

 private:
  // A level's root and the pieces built from its record, in build order.
  struct LevelPieces {
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<engine::GameObject>> pieces;
    size_t next = 0;  // while retiring: the first piece not yet destroyed
  };
  // The stars of one level in the order they were made, and how many turns have come: the
  // level's turn routines, started with the build, share it with the build.
  struct StarRow {
    struct Star {
      engine::Ref<engine::GameObject> object;
      int madeInFrame = 0;
      bool awake = false;
    };
    std::vector<Star> stars;
    size_t turnsCome = 0;
  };
  // The newest level while its pieces are being made: its record and how far the build got.
  struct Build {
    engine::Ref<engine::GameObject> root;
    std::vector<JsItemData> items;  // those that move on their own first
    size_t moving = 0;              // how many do
    size_t next = 0;
    std::shared_ptr<StarRow> stars;
    // Pieces made and still hidden; a star's place in the row, if it is one.
    struct Made {
      engine::Ref<engine::GameObject> object;
      bool star = false;
      size_t turn = 0;
    };
    std::vector<Made> hidden;
  };
  // Makes the next piece hidden (skipping items never built twice) or wakes those made: each
  // other piece as soon as it is made, the moving ones all together once the last is made.
  // Ends the build after the last piece woke or when its root went.
  // `pieces`: how many to make at most in this frame (those that move on their own and the
  // others never in one frame).
  void BuildStep(size_t pieces = 1);
  bool MakeNextPiece(engine::GameObject& root);
  // Frames of work left (a piece's making and waking, a piece's taking down) over the frames
  // left before the camera's next step: how many steps of work this frame takes, at least one.
  size_t StepsThisFrame() const;
  // Whether the pieces that move on their own are still to be made or woken.
  bool MovingPiecesLeft() const;
  void WakeHidden();
  // Whether copies of the item's template move on their own (animated or driven by movement
  // settings); worked out once a kind.
  bool MovesOnItsOwn(TypeItem type);
  // Destroys the next piece of the oldest level taken off the list, or its root after the last.
  void TakeDownStep();
  // Waits for each star's turn in order (counted from the build's start), then shows it if it
  // is awake.
  engine::Routine StarTurns(std::shared_ptr<StarRow> row, size_t count);
  // Shows a star whose turn has come: at once, or in the next frame if it was made in this one.
  void ShowStar(const StarRow::Star& star);
  engine::Routine WaitEffect(engine::Ref<engine::GameObject> obj, float time);
  engine::Ref<engine::GameObject> currentLevelObject_;
  std::vector<LevelPieces> built_;     // the levels of ListCurrentLevel
  std::vector<LevelPieces> retiring_;  // taken off the list, oldest first
  // The newest level's record, kept (with its memory) from one level to the next.
  Build build_;
  engine::Ref<FollowCamera> paceCamera_;
  std::vector<signed char> movesOnItsOwn_;  // by kind: -1 not yet known
  bool building_ = false;                   // pieces of build_ are still to be made
};

}  // namespace quillbox
