#include "gameplay/live_ui_component.h"

#include <string>

#include "data/data_manager.h"
#include "engine/core/callback.h"

namespace quillbox {

// Listening while enabled (not only from creation on), so a display shown again keeps following;
// what changed while it was hidden is shown at once.
void LiveUIComponent::OnEnable() {
  subscription_ = DataManager::OnLiveValueChange.Subscribe(engine::Bind(this, &LiveUIComponent::OnValueChange));
  if (started_) Start();
}

void LiveUIComponent::OnDisable() { subscription_.Reset(); }

void LiveUIComponent::Start() {
  started_ = true;
  if (const DataManager* data = DataManager::Instance()) OnValueChange(data->LivePlayer());
}

void LiveUIComponent::OnValueChange(std::int32_t number) {
  if (text) text->SetText(std::to_string(number));
}

}  // namespace quillbox
