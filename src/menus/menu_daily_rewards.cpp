/*
 * Runs a prize wheel whose result is fixed before it moves. Start builds the wedge angles and then
 * draws, so roll_, wedge_, degree and reward already agree when the button is pressed and the turn
 * only displays them. Spin and OnCompleteSpin take state_ from Drawn through Spinning to Done, and
 * the reward is paid on that last step.
 */
#include "menus/menu_daily_rewards.h"

#include <algorithm>
#include <string>

#include "data/data_manager.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "level_objects/create_star_bonus.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

// The bounds are cumulative, so a wedge's chance is the gap to the next bound. With the default
// list a roll of 57 lies between 40 and 58 and gives wedge 1, while 58 gives wedge 2.
int MenuDailyRewards::WedgeOfRoll(const std::vector<std::int32_t>& listPercent, int roll) {
  for (size_t i = 0; i + 1 < listPercent.size(); ++i)
    if (listPercent[i] <= roll && roll < listPercent[i + 1]) return static_cast<int>(i);
  return 0;
}

PeaceCircle MenuDailyRewards::PeaceOf(int index, std::int32_t energyReward) {
  return {2 + 45 * index, 39 + 45 * index, energyReward};
}

void MenuDailyRewards::Start() {
  MenuPopup::Start();
  if (btnClose) btnClose->gameObject().SetActive(false);
  GetListPeace();
  RandomEulerAngel();
  if (btnOk) btnOk->onClick.AddListener(engine::Bind(this, &MenuDailyRewards::Spin));
  if (btnClose) btnClose->onClick.AddListener(engine::Bind(this, [this] { ClosePopup(); }));
}

void MenuDailyRewards::GetListPeace() {
  listPeace.clear();
  for (size_t i = 0; i < listPeaceObj.size(); ++i) {
    const std::int32_t amount = i < listReward.size() ? listReward[i] : 0;
    if (listPeaceObj[i])
      if (auto* text = listPeaceObj[i]->GetComponentInChildren<engine::Text>(true))
        text->SetText(std::to_string(amount));
    // Added even when the wedge object is null, so the indexes keep matching listReward.
    listPeace.push_back(PeaceOf(static_cast<int>(i), amount));
  }
}

void MenuDailyRewards::RandomEulerAngel() {
  roll_ = engine::Random::Range(0, 100);
  wedge_ = WedgeOfRoll(listPercent, roll_);
  if (listPeace.empty()) {
    // No wedge to land on: the wheel turns its full turns and pays the first amount.
    degree = -FULL_TURNS_DEGREES;
    reward = listReward.empty() ? 0 : listReward[0];
    return;
  }
  // More bounds than wedges would index past the end: with three wedges, a drawn wedge 4 becomes
  // 2.
  wedge_ = std::min(wedge_, static_cast<int>(listPeace.size()) - 1);
  const PeaceCircle& peace = listPeace[static_cast<size_t>(wedge_)];
  const int angle = engine::Random::Range(peace.minEule, peace.maxEule);
  // Wedge 1 starts at 47 degrees and ends before 84, so an angle of 60 gives -1440 - 60 = -1500.
  degree = -FULL_TURNS_DEGREES - static_cast<float>(angle);
  reward = static_cast<size_t>(wedge_) < listReward.size() ? listReward[static_cast<size_t>(wedge_)] : 0;
}

void MenuDailyRewards::Spin() {
  if (state_ != State::Drawn) return;
  state_ = State::Spinning;
  if (btnOk) btnOk->gameObject().SetActive(false);
  engine::Trace::Emit("wheel", {{"roll", roll_}, {"wedge", wedge_}, {"reward", reward}});
  if (rig)
    engine::Tween::RotateZ(rig.Get(), degree, timeT)
        .SetEase(engine::Ease::OutCirc)
        .OnComplete(engine::Bind(this, &MenuDailyRewards::OnCompleteSpin));
  else
    OnCompleteSpin();
  MyFireBaseCore::LogEvent(MyConfig::SPIN_DAILY_REWARD);
}

void MenuDailyRewards::OnCompleteSpin() {
  // Done is set before the payout, so a repeated call cannot add the energy twice.
  if (state_ == State::Done) return;
  state_ = State::Done;
  if (btnClose) btnClose->gameObject().SetActive(true);
  if (DataManager* data = DataManager::Instance()) data->DailyRewardEnergy(reward);
  auto* stars = GetComponent<CreateStarBonus>();
  // Only the icons are capped: for a reward of 100, DailyRewardEnergy gets the full 100 while 50
  // icons fly.
  if (stars && energy)
    stars->ShowEffect(std::min(reward, static_cast<std::int32_t>(MAX_FLYING_ICONS)), transform(), energy->transform(),
                      engine::Bind(this, [](engine::GameObject* icon) {
                        if (icon) icon->world().Destroy(icon);
                      }));
}

}  // namespace quillbox
