#pragma once
// A flying reward: creates a number of collectibles (stars by default) at a start point,
// scatters them around it with a springy motion, lets them hang for a second, then flies each
// to the place its finish point has when that star sets off, and reports every arrival. The
// caller destroys each arrived object and waits the returned number of seconds for the show.
//
// Star i scatters from i × 0.02 s to i × 0.02 + 0.4 s, rests until i × 0.02 + 1.4 s and arrives
// at i × 0.02 + 1.8 s.

#include <cstdint>
#include <string>

#include "data/data_templates_object.h"
#include "data/game_types.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace quillbox {

class CreateStarBonus : public engine::Component {
  QB_COMPONENT(CreateStarBonus, engine::Component)

 public:
  static constexpr float TIME_DELAY_TO_SHOW = 0.02f;       // stagger between two stars
  static constexpr float TIME_TO_SHOW = 0.4f;              // scatter
  static constexpr float TIME_FLY_TO_PLAYER = 0.4f;        // flight to the finish
  static constexpr float TIME_DELAY_FLY_TO_PLAYER = 1.0f;  // rest between scatter and flight

  float scaleItem = 1.0f;
  float RANGER_RANDOM = 4.0f;  // scatter radius, world units
  bool noUseCollider = false;
  TypeItem type = TypeItem::Star;
  // Create the objects at the top level with their own draw order instead of as children.
  bool isSetLayer = false;
  std::string newLayer = "Player";
  std::int32_t orderLayer = 32150;
  // Read when each flight ends: a later ShowEffect replaces it for stars still in the air.
  engine::Callback<engine::GameObject*> OnStarFinishMove;
  engine::Asset<DataTemplatesObject> dataObjectItem;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, scaleItem);
    QB_FIELD(v, RANGER_RANDOM);
    QB_FIELD(v, noUseCollider);
    QB_FIELD(v, type);
    QB_FIELD(v, isSetLayer);
    QB_FIELD(v, newLayer);
    QB_FIELD(v, orderLayer);
    QB_FIELD(v, dataObjectItem);
  }

  // Creates and flies `numberStar` objects; returns the seconds after which the last one has
  // arrived (1.82 when there are none).
  float ShowEffect(std::int32_t numberStar, engine::Transform& start, engine::Transform& finish,
                   engine::Callback<engine::GameObject*> OnStarFinish);
  void SetTypeItem(TypeItem typeItem) { type = typeItem; }
  // Scatters `obj` after `delay` seconds, then flies it to where `pos` is at that moment.
  void MoveStar(engine::GameObject& obj, engine::Transform& pos, float delay);
  // Every collider of `star` and its children, inactive ones too.
  static void NoUseCollider(engine::GameObject& star);

  // The duration ShowEffect reports for `numberStar` objects, in 32-bit floats.
  static float EffectDuration(std::int32_t numberStar);
};

}  // namespace quillbox
