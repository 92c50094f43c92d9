#include "popups/popup_base.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/back_key.h"
#include "engine/ui/input_script.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace quillbox {

using engine::Time;

std::vector<engine::Ref<PopupBase>>& PopupBase::Opened() {
  static std::vector<engine::Ref<PopupBase>> opened;
  return opened;
}

bool PopupBase::IsOpen() const { return open_; }

PopupBase* PopupBase::Front(const engine::World& world) {
  auto& opened = Opened();
  std::erase_if(opened, [](const engine::Ref<PopupBase>& p) { return !p; });
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    if (&(*it)->world() == &world) return it->Get();
  return nullptr;
}

bool PopupBase::PressFrontDefaultButton(engine::World& world) {
  PopupBase* front = Front(world);
  if (!front || !front->defaultButton) return false;
  auto* ui = world.GetSystem<engine::UiSystem>();
  return ui && ui->Click(world, front->defaultButton->gameObject());
}

void PopupBase::InstallScriptedDefaultClick() {
  auto& handler = engine::ScriptedInput::ClickHandler();
  handler = [next = handler](engine::World& world, const std::string& target) {
    if (target == DEFAULT_BUTTON_TARGET) return PressFrontDefaultButton(world);
    return next && next(world, target);
  };
}

void PopupBase::OnEnable() {
  open_ = true;
  Opened().emplace_back(this);
  engine::BackKey::Open(*this, [this] {
    engine::Button* button = BackButton();
    auto* ui = world().GetSystem<engine::UiSystem>();
    if (IsOpen() && button && ui) ui->Click(world(), button->gameObject());
  });
  if (freezeTime && !frozeTime_) {
    timeScaleBeforeOpen_ = Time::timeScale();
    frozeTime_ = true;
    Time::SetTimeScale(0);
  }
}

void PopupBase::OnDisable() {
  engine::BackKey::Close(*this);
  Leave();
  RestoreTime();
}

void PopupBase::Start() {
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
}

bool PopupBase::BeginClose() {
  if (!open_) return false;
  Leave();
  RestoreTime();
  return true;
}

void PopupBase::EndClose() {
  if (hideOnClose)
    gameObject().SetActive(false);
  else
    world().Destroy(&gameObject());
}

void PopupBase::RestoreTime() {
  if (!frozeTime_) return;
  frozeTime_ = false;
  Time::SetTimeScale(timeScaleBeforeOpen_);
}

void PopupBase::Leave() {
  open_ = false;
  std::erase_if(Opened(), [this](const engine::Ref<PopupBase>& p) { return !p || p.Get() == this; });
}

}  // namespace quillbox
