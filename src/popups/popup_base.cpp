/*
 * Each popup holds one open flag and one saved time scale, shared by opening and closing. OnEnable
 * sets the flag and may stop time; BeginClose or OnDisable, whichever comes first, clears it and
 * gives time back. Front passes over a popup as soon as its flag is down, even while its object is
 * still shown. Scripted and back presses both end in UiSystem::Click on a button's object.
 */
#include "popups/popup_base.h"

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

bool PopupBase::IsOpen() const { return open_; }

PopupBase* PopupBase::Front(const engine::World& world) {
  // Layers that are no popups (a scene's own) and popups already closed are passed over.
  return static_cast<PopupBase*>(world.front().FindFromTop(
      [](const engine::Component& c) { return c.IsA<PopupBase>() && static_cast<const PopupBase&>(c).IsOpen(); }));
}

bool PopupBase::PressFrontDefaultButton(engine::World& world) {
  PopupBase* front = Front(world);
  if (!front || !front->defaultButton) return false;
  auto* ui = world.GetSystem<engine::UiSystem>();
  return ui && ui->Click(world, front->defaultButton->gameObject());
}

void PopupBase::InstallScriptedDefaultClick() {
  auto& handler = engine::ScriptedInput::ClickHandler();
  // The capture copies the old handler before the assignment replaces it, so other targets still
  // reach it; with none installed they give false.
  handler = [next = handler](engine::World& world, const std::string& target) {
    if (target == DEFAULT_BUTTON_TARGET) return PressFrontDefaultButton(world);
    return next && next(world, target);
  };
}

void PopupBase::OnEnable() {
  open_ = true;
  // Closed but still shown (a choice made, the scene about to go), it takes the press and does
  // nothing with it.
  engine::BackKey::Open(*this, [this] {
    if (IsOpen()) OnBackKey();
  });
  // The frozeTime_ test keeps a second enable from saving the stopped scale 0 as the one to return
  // to.
  if (freezeTime && !frozeTime_) {
    timeScaleBeforeOpen_ = Time::timeScale();
    frozeTime_ = true;
    Time::SetTimeScale(0);
  }
}

void PopupBase::OnDisable() {
  engine::BackKey::Close(*this);
  open_ = false;
  RestoreTime();
}

void PopupBase::OnBackKey() {
  engine::Button* button = BackButton();
  auto* ui = world().GetSystem<engine::UiSystem>();
  if (button && ui) ui->Click(world(), button->gameObject());
}

void PopupBase::Start() {
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
}

bool PopupBase::BeginClose() {
  if (!open_) return false;
  // Lowered before the result is reported, so a callback that tries to close again gets false.
  open_ = false;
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

}  // namespace quillbox
