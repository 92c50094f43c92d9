#pragma once
// Builds the run's levels one camera step ahead and keeps only three of them: the one behind,
// the one on screen and the one ahead.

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
  // Destroys the oldest level (at the end of the frame) while more than two exist.
  void RemoveOldLevel();
  // Creates the level's objects in list order; stars appear one after another, 0.3 s apart.
  void LoadItemByListItem(const JsLevelData& level, engine::GameObject& root);
  // Places `number` extra lives near the right edge of the screen in the newest level; nothing
  // before the first build.
  void CreateLivePlus(int number);

 private:
  engine::Routine WaitEffect(engine::Ref<engine::GameObject> obj, float time);
  engine::Ref<engine::GameObject> currentLevelObject_;
};

}  // namespace quillbox
