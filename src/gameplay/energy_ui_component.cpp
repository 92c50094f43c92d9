#include "gameplay/energy_ui_component.h"

#include <string>

#include "data/data_manager.h"

namespace quillbox {

// Listening while enabled (not only from creation on), so a display shown again keeps following;
// what changed while it was hidden is shown at once.
void EnergyUIComponent::OnEnable() {
  auto& event = isShowValueLoad ? DataManager::OnEnergyValueWhenLoad : DataManager::OnEnergyValueChangeWhenPlay;
  subscription_ = event.Subscribe(engine::Bind(this, &EnergyUIComponent::OnEnergyValueChange));
  if (started_) {
    currentNumber = ShownValue();
    ShowNumber(currentNumber);
  }
}

void EnergyUIComponent::OnDisable() {
  subscription_.Reset();
  count_.Cancel();
}

void EnergyUIComponent::Start() {
  started_ = true;
  OnEnergyValueChange(ShownValue());
}

std::int32_t EnergyUIComponent::ShownValue() const {
  const DataManager* data = DataManager::Instance();
  if (!data) return currentNumber;
  return isShowValueLoad ? data->TotalEnergy() : data->Energy();
}

void EnergyUIComponent::OnEnergyValueChange(std::int32_t number) {
  // One count at a time: the new one starts where the last was heading.
  count_.Cancel();
  engine::Ref<engine::Text> shown = text;
  count_ = engine::Tween::Value(static_cast<float>(currentNumber), static_cast<float>(number), COUNT_SECONDS,
                                engine::Bind(this,
                                             [shown](float v) {
                                               if (shown) shown->SetText(std::to_string(static_cast<std::int32_t>(v)));
                                             }))
               .OnComplete(engine::Bind(this, [this, number] { ShowNumber(number); }))
               .LinkTo(&gameObject());
  currentNumber = number;
}

void EnergyUIComponent::ShowNumber(std::int32_t number) {
  if (text) text->SetText(std::to_string(number));
}

}  // namespace quillbox
