#pragma once
// The daily reward wheel: eight wedges of energy. The outcome is drawn by weighted chance when
// the wheel opens; the spin button turns the wheel four full turns plus the angle that brings the
// drawn wedge under the pointer, then the energy is saved with the time of the spin, energy icons
// fly to the energy display and the close button shows. Until then the wheel cannot be left:
// the back key does nothing before the close button is there to press.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "menus/menu_popup.h"

namespace quillbox {

// The landing angles of one wedge, in degrees from the pointer: [minEule, maxEule).
struct PeaceCircle {
  std::int32_t minEule = 0;
  std::int32_t maxEule = 0;
  std::int32_t energyReward = 0;
};

class MenuDailyRewards : public MenuPopup {
  QB_COMPONENT(MenuDailyRewards, MenuPopup)

 public:
  static constexpr const char* NAME = "MenuDailyRewards";
  static constexpr int MAX_FLYING_ICONS = 50;
  static constexpr float FULL_TURNS_DEGREES = 1440;  // four turns before the wedge's angle

  enum class State { Drawn, Spinning, Done };

  // Authored.
  engine::Ref<engine::GameObject> rig;                        // the wheel, the object that turns
  engine::Ref<engine::Button> btnOk;                          // spin
  engine::Ref<engine::Button> btnClose;                       // hidden until the spin is over
  engine::Ref<engine::GameObject> energy;                     // the energy display the icons fly to
  float degree = 2000;                                        // the wheel's final angle; the draw sets it
  float timeT = 2;                                            // seconds of the spin
  std::vector<engine::Ref<engine::GameObject>> listPeaceObj;  // wedges in wheel order, each with a Text
  std::vector<std::int32_t> listReward{10, 20, 30, 40, 50, 60, 70, 100};
  std::vector<std::int32_t> listPercent{0, 40, 58, 70, 80, 88, 94, 98, 100};  // cumulative bounds

  // Run time.
  std::vector<PeaceCircle> listPeace;
  std::int32_t reward = 0;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, rig);
    QB_FIELD(v, btnOk);
    QB_FIELD(v, btnClose);
    QB_FIELD(v, energy);
    QB_FIELD(v, degree);
    QB_FIELD(v, timeT);
    QB_FIELD(v, listPeaceObj);
    QB_FIELD(v, listReward);
    QB_FIELD(v, listPercent);
  }

  void GetListPeace();
  void RandomEulerAngel();
  void Spin();
  void OnCompleteSpin();

  State state() const { return state_; }
  // Only the close button leaves, and only once the spin is over.
  engine::Button* BackButton() const override { return state_ == State::Done ? btnClose.Get() : nullptr; }
  // The wedge a roll of 0..99 lands on: the first i with listPercent[i] <= roll < listPercent[i+1],
  // or 0 when none.
  static int WedgeOfRoll(const std::vector<std::int32_t>& listPercent, int roll);
  // Landing angles of wedge i: 2 + 45i up to 39 + 45i, clear of its borders.
  static PeaceCircle PeaceOf(int index, std::int32_t energyReward);

 protected:
  std::string_view MenuName() const override { return NAME; }
  void Start() override;

 private:
  State state_ = State::Drawn;
  int roll_ = 0;
  int wedge_ = 0;
};

}  // namespace quillbox
