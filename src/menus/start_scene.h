#pragma once
// The start scene: loads the save, opens the daily wheel by itself once a whole day has passed
// since the last spin, plays the intro (the camera zooms in, the knight comes into view half-way,
// the buttons pop up one after another), colours the buttons afresh, badges the skill button with
// the special items a run just unlocked and the weapons button when an upgrade is affordable, and
// wires play, weapons and skill. The settings button never shows. Back with nothing open in
// front leaves the game.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "player/player_controller.h"

namespace quillbox {

class NotificationComponent;

class StartScene : public engine::Component {
  QB_COMPONENT(StartScene, engine::Component)

 public:
  static constexpr const char* NAME = "Start";
  static constexpr float ZOOM_FROM = 15, ZOOM_TO = 5, ZOOM_SECONDS = 1;
  static constexpr float KNIGHT_EDGE_ROOM = 1.6f;  // world units between the knight and the screen's left edge
  static constexpr float EFFECT_STEP = 0.05f;      // t of the pop-up sequence
  static constexpr float POP_SECONDS = 0.4f;
  static constexpr std::uint8_t BUTTON_COLOR_MIN = 150;

  // Authored.
  engine::Ref<PlayerController> player;  // inactive until the intro shows it
  engine::Ref<engine::Button> btnWapons;
  engine::Ref<engine::Button> btnPlay;
  engine::Ref<engine::Button> btnSkill;
  engine::Ref<engine::Button> btnSetting;  // nothing opens the settings
  engine::Ref<engine::GameObject> menuWapons;
  engine::Ref<engine::GameObject> setting;
  engine::Ref<engine::GameObject> inventory;
  engine::Ref<engine::GameObject> menuDailyReward;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, player);
    QB_FIELD(v, btnWapons);
    QB_FIELD(v, btnPlay);
    QB_FIELD(v, btnSkill);
    QB_FIELD(v, btnSetting);
    QB_FIELD(v, menuWapons);
    QB_FIELD(v, setting);
    QB_FIELD(v, inventory);
    QB_FIELD(v, menuDailyReward);
  }

  void SetColorButtons();
  void SetColorButton(engine::Button* btn);
  void CheckHasNewSkills();
  void CheckHasWaponUpdate();
  void PlayEffect(engine::GameObject* btn);
  void ResetObjBeforeEffect(engine::GameObject* obj);
  void EffectShake(engine::GameObject* btn);

  // The group (parent) of a button, the object the intro pops up; null without a button.
  static engine::GameObject* GroupOf(const engine::Button* btn);
  // The badge held by a button, inactive ones included.
  static NotificationComponent* BadgeOf(const engine::Button* btn);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Effect();
  void OnClickPlay();
  void OnClickWapons();
  void OnClickSkill();
  // Moves the knight in from the left edge where the screen is too narrow to show him there.
  void KeepPlayerInView();
  void OnZoom(float size);
  void OnZoomDone();

  bool leaving_ = false;
};

}  // namespace quillbox
