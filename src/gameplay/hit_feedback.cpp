#include "gameplay/hit_feedback.h"

#include <cmath>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "effects/shake_one_object.h"
#include "effects/vibration.h"
#include "engine/audio/haptics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "gameplay/follow_camera.h"

namespace quillbox {

void HitFeedback::OnEnable() {
  subscription_ = DataManager::OnLiveValueChange.Subscribe(engine::Bind(this, &HitFeedback::OnLivesChanged));
}

void HitFeedback::OnDisable() { subscription_.Reset(); }

void HitFeedback::Start() {
  if (const DataManager* data = DataManager::Instance()) lives_ = data->LivePlayer();
  // The run's start, not its first jump, takes the moment a vibrator needs to be found.
  if (GameSettings::IsOn(GameSettings::kVibration)) engine::Haptics::Prepare();
  if (flash) flash->SetColor({flash->color.r, flash->color.g, flash->color.b, 0});
}

void HitFeedback::OnLivesChanged(std::int32_t lives) {
  const bool lost = lives_ >= 0 && lives < lives_;
  lives_ = lives;
  if (!lost) return;
  if (GameSettings::IsOn(GameSettings::kFlash)) Flash();
  if (GameSettings::IsOn(GameSettings::kShake)) Jolt();
  Vibrate(VibrationCause::Hit);
  // Made at the end of the frame: a death is reported from inside a contact, and an object
  // made there is seen by the rest of that contact's dispatch.
  dropPending_ = true;
}

void HitFeedback::LateUpdate() {
  if (!dropPending_) return;
  dropPending_ = false;
  DropHeart();
}

void HitFeedback::Flash() {
  if (!flash) return;
  engine::Image* image = flash.Get();
  const engine::Color c = image->color;
  engine::Tween::Value(kFlashAlpha, 0.0f, kFlashSeconds,
                       engine::Bind(image,
                                    [image, c](float a) {
                                      image->SetColor({c.r, c.g, c.b, a});
                                    }))
      .LinkTo(&image->gameObject());
}

// Up and down only, with no random numbers: the camera's steps run along x, and a run replays
// the same whether or not a hit was felt. Boss fights shake the camera their own way.
void HitFeedback::Jolt() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  if (const auto* follow = camera->GetComponent<FollowCamera>(); follow && !follow->canCheckMove) return;
  if (const auto* shake = camera->GetComponent<ShakeOneObject>(); shake && shake->shaking) return;
  if (jolting_) return;
  const float restY = camera->transform().position().y;
  jolting_ = true;
  engine::Tween::Value(0.0f, 1.0f, kJoltSeconds,
                       engine::Bind(camera,
                                    [camera, restY](float t) {
                                      const engine::Vector3 p = camera->transform().position();
                                      const float offset = std::sin(t * 3.14159265f * 6) * (1 - t) * kJoltHeight;
                                      camera->transform().SetPosition({p.x, restY + offset, p.z});
                                    }))
      .OnComplete(engine::Bind(this, [this, camera, restY] {
        jolting_ = false;
        const engine::Vector3 p = camera->transform().position();
        camera->transform().SetPosition({p.x, restY, p.z});
      }));
}

void HitFeedback::DropHeart() {
  if (!heart) return;
  engine::GameObject* copy = world().Instantiate(heart->gameObject(), heart->transform().parent());
  auto* rect = copy->GetComponent<engine::RectTransform>();
  auto* image = copy->GetComponent<engine::Image>();
  if (!rect || !image) return;
  const engine::Vector2 from = heart->anchoredPosition();
  const engine::Color c = image->color;
  engine::Tween::Value(0.0f, 1.0f, kDropSeconds,
                       engine::Bind(image,
                                    [rect, image, from, c](float t) {
                                      rect->SetAnchoredPosition({from.x, from.y - kDropDistance * t * t});
                                      image->SetColor({c.r, c.g, c.b, c.a * (1 - t)});
                                    }))
      .LinkTo(copy);
  world().Destroy(copy, kDropSeconds);
}

}  // namespace quillbox
