#pragma once
// Builds the run's levels one camera step ahead and keeps only three of them: the one behind,
// the one on screen and the one ahead.
//
// A level is built whole in one frame: what it creates and in which order goes into the
// physics world's history, and spreading it over frames would change how later contacts
// resolve. Taking the oldest down is spread instead, over a few frames, two screens behind;
// anything else that hangs under its root (an arena's walls) goes at once, as does whatever is
// still left when the next level is built.

#include <vector>

#include "data/data_templates_object.h"
#include "data/level_data.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/object_fields.h"
#include "engine/platform/resources.h"
#include "engine/core/routine.h"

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

  // Builds the level of the run's level counter at (pos.x, 0, pos.z) and drops the oldest
  // when three already exist.
  void CreateNextLevel(engine::Vector3 pos);
  // Takes the oldest level off the list while more than two exist: what was not built from its
  // record goes at the end of the frame, its pieces over the next frames, its root last.
  void RemoveOldLevel();
  // Creates the level's objects in list order; stars appear one after another, 0.3 s apart.
  void LoadItemByListItem(const JsLevelData& level, engine::GameObject& root);
  // Places `number` extra lives near the right edge of the screen in the newest level; nothing
  // before the first build.
  void CreateLivePlus(int number);

  // Whether pieces of a level taken off the list are still to be destroyed.
  bool HasPendingWork() const { return !retiring_.empty(); }
  // Destroys at once (at the end of the frame) whatever is left of the levels taken off the list.
  void FinishPendingWork();

  // A level taken off the list goes over this many frames, an even share of its pieces each.
  static constexpr int TAKE_DOWN_FRAMES = 8;

 protected:
  void Update() override;

 private:
  // A level's root and the pieces built from its record, in build order.
  struct LevelPieces {
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<engine::GameObject>> pieces;
    size_t next = 0;      // while retiring: the first piece not yet destroyed
    size_t perFrame = 0;  // while retiring: pieces destroyed a frame
  };
  void TakeDownSome();
  engine::Routine WaitEffect(engine::Ref<engine::GameObject> obj, float time);
  engine::Ref<engine::GameObject> currentLevelObject_;
  std::vector<LevelPieces> built_;     // the levels of ListCurrentLevel
  std::vector<LevelPieces> retiring_;  // taken off the list, oldest first
};

}  // namespace quillbox
