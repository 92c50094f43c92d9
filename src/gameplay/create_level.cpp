#include "gameplay/create_level.h"

#include "data/data_manager.h"
#include "effects/static_utils.h"
#include "engine/platform/log.h"
#include "engine/core/world.h"

namespace quillbox {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
constexpr float kStarStagger = 0.3f;  // seconds between two stars of a level appearing
// Extra lives stand in a row on the ground near the right edge of the screen, in world units.
constexpr float kLivePlusEdgeInset = 2.5f;   // the first one left of the edge
constexpr float kLivePlusSpacing = 1.3f;     // each next one further left
constexpr float kLivePlusAboveGround = 0.5f;
}  // namespace

void CreateLevel::CreateNextLevel(Vector3 pos) {
  RemoveOldLevel();
  DataManager* data = DataManager::Instance();
  if (!data) return;
  if (!data->HasListLevels() || data->ListLevels().empty()) {
    engine::Debug::LogError("CreateLevel: no levels are loaded; the run was not prepared");
    return;
  }
  const JsLevelData& level = data->GetCurrentJsLevelData();
  GameObject* root = world().CreateGameObject(level.name);
  root->transform().SetPosition({pos.x, 0, pos.z});
  LoadItemByListItem(level, *root);
  currentLevelObject_ = Ref<GameObject>(root);
  ListCurrentLevel.emplace_back(root);
}

void CreateLevel::RemoveOldLevel() {
  if (ListCurrentLevel.size() <= 2) return;
  if (GameObject* oldest = ListCurrentLevel.front().Get()) world().Destroy(oldest);
  ListCurrentLevel.erase(ListCurrentLevel.begin());
}

void CreateLevel::LoadItemByListItem(const JsLevelData& level, GameObject& root) {
  DataManager* data = DataManager::Instance();
  float delay = 0;
  for (const JsItemData& item : level.listItem) {
    if (data && data->CheckSpecialItemIsUnlock(item.typeSpecialItem)) continue;  // never twice
    GameObject* obj = dataTemplates->CreateObject(item, &root.transform());
    if (!obj || item.type != TypeItem::Star) continue;
    obj->SetActive(false);
    StartCoroutine(WaitEffect(Ref<GameObject>(obj), delay));
    delay += kStarStagger;
  }
}

engine::Routine CreateLevel::WaitEffect(Ref<GameObject> obj, float time) {
  co_await engine::WaitForSeconds{time};
  if (obj) obj->SetActive(true);
}

void CreateLevel::CreateLivePlus(int number) {
  GameObject* level = currentLevelObject_.Get();
  if (number <= 0 || !level) return;
  const engine::Prefab live = dataTemplates->GetObject(TypeItem::Live);
  if (!live) return;
  const float groundY = ground ? ground->transform().position().y : 0.0f;
  for (int i = 0; i < number; ++i) {
    GameObject* obj = world().Instantiate(*live, &level->transform());
    const Vector3 edge = StaticUtils::GetScreenMaxPos();
    obj->transform().SetPosition(
        {edge.x - (kLivePlusEdgeInset + kLivePlusSpacing * static_cast<float>(i)), groundY + kLivePlusAboveGround, 0});
  }
}

}  // namespace quillbox
