#include "gameplay/create_level.h"

#include <algorithm>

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

void CreateLevel::Update() {
  if (HasPendingWork()) TakeDownSome();
}

void CreateLevel::CreateNextLevel(Vector3 pos) {
  FinishPendingWork();  // at most one level is ever being taken down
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
  built_.push_back({Ref<GameObject>(root), {}, 0});
  LoadItemByListItem(level, *root);
  currentLevelObject_ = Ref<GameObject>(root);
  ListCurrentLevel.emplace_back(root);
}

void CreateLevel::RemoveOldLevel() {
  if (ListCurrentLevel.size() <= 2) return;
  const Ref<GameObject> oldest = ListCurrentLevel.front();
  ListCurrentLevel.erase(ListCurrentLevel.begin());
  auto it = std::find_if(built_.begin(), built_.end(), [&](const LevelPieces& l) { return l.root == oldest; });
  LevelPieces level = it != built_.end() ? std::move(*it) : LevelPieces{oldest, {}, 0};
  if (it != built_.end()) built_.erase(it);
  std::erase_if(built_, [](const LevelPieces& l) { return !l.root; });
  GameObject* root = level.root.Get();
  if (!root) return;
  // Whatever else was put under the root (an arena's walls, which are kept for reuse while
  // their level exists) goes now, as with the level.
  for (engine::Transform* child : root->transform().children()) {
    GameObject& g = child->gameObject();
    const bool piece = std::any_of(level.pieces.begin(), level.pieces.end(),
                                   [&](const Ref<GameObject>& p) { return p.Get() == &g; });
    if (!piece) world().Destroy(&g);
  }
  // A share, not a fixed count: a level of many pieces is not left standing for long.
  const size_t frames = TAKE_DOWN_FRAMES;
  level.perFrame = std::max<size_t>(1, (level.pieces.size() + frames - 1) / frames);
  retiring_.push_back(std::move(level));
}

void CreateLevel::TakeDownSome() {
  LevelPieces& level = retiring_.front();
  for (size_t count = 0; level.next < level.pieces.size() && count < level.perFrame; ++level.next) {
    GameObject* piece = level.pieces[level.next].Get();
    if (!piece || piece->destroyRequested()) continue;  // picked up on the way
    world().Destroy(piece);
    ++count;
  }
  if (level.next < level.pieces.size()) return;
  if (GameObject* root = level.root.Get()) world().Destroy(root);
  retiring_.erase(retiring_.begin());
}

void CreateLevel::FinishPendingWork() {
  for (LevelPieces& level : retiring_)
    if (GameObject* root = level.root.Get()) world().Destroy(root);
  retiring_.clear();
}

void CreateLevel::LoadItemByListItem(const JsLevelData& level, GameObject& root) {
  DataManager* data = DataManager::Instance();
  float delay = 0;
  for (const JsItemData& item : level.listItem) {
    if (data && data->CheckSpecialItemIsUnlock(item.typeSpecialItem)) continue;  // never twice
    GameObject* obj = dataTemplates->CreateObject(item, &root.transform());
    if (obj && !built_.empty() && built_.back().root.Get() == &root) built_.back().pieces.emplace_back(obj);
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
