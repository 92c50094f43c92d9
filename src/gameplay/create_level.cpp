#include "gameplay/create_level.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/movement_settings.h"
#include "effects/static_utils.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/core/wait_end_time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"

namespace quillbox {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
constexpr float kStarStagger = 0.3f;  // seconds between two stars of a level appearing
// Extra lives stand in a row on the ground near the right edge of the screen, in world units.
constexpr float kLivePlusEdgeInset = 2.5f;  // the first one left of the edge
constexpr float kLivePlusSpacing = 1.3f;    // each next one further left
constexpr float kLivePlusAboveGround = 0.5f;
// Below this speed to the right (world units a second) the watched character is taken to be in
// no hurry to the camera's next step.
constexpr float kPaceMinSpeed = 0.1f;
}  // namespace

void CreateLevel::Update() {
  // The new level's moving pieces first, so that they start soon after the build does; then
  // the oldest level, which costs every frame it stands; then the rest of the new one.
  const size_t steps = StepsThisFrame();
  if (MovingPiecesLeft() || (building_ && retiring_.empty())) {
    BuildStep(steps);
    return;
  }
  for (size_t i = 0; i < steps && !retiring_.empty(); ++i) TakeDownStep();
}

size_t CreateLevel::StepsThisFrame() const {
  if (!building_ && retiring_.empty()) return 1;
  const FollowCamera* camera = paceCamera_.Get();
  const GameObject* watched = camera ? camera->target.Get() : nullptr;
  const auto* body = watched ? watched->GetComponent<engine::Rigidbody2D>() : nullptr;
  const float dt = engine::Time::deltaTime();
  if (!body || camera->isMove || !camera->canCheckMove || dt <= 0) return 1;
  const float speed = body->velocity().x;
  if (speed <= kPaceMinSpeed) return 1;  // holding still or going back: no step is near
  const float trigger = camera->transform().position().x + camera->desXScreen * FollowCamera::kStepTriggerShareOfWidth;
  const float framesLeft = std::max(1.0f, (trigger - watched->transform().position().x) / (speed * dt));
  size_t work = 0;
  if (building_) work += 2 * (build_.items.size() - std::min(build_.next, build_.items.size())) + 1;
  for (const LevelPieces& level : retiring_)
    work += level.pieces.size() - std::min(level.next, level.pieces.size()) + 1;
  const auto frames = static_cast<size_t>(framesLeft);
  return std::max<size_t>(1, (work + frames - 1) / std::max<size_t>(1, frames));
}

void CreateLevel::CreateNextLevel(Vector3 pos) {
  FinishPendingWork();  // at most one level is ever being made and one taken down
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
    const bool piece =
        std::any_of(level.pieces.begin(), level.pieces.end(), [&](const Ref<GameObject>& p) { return p.Get() == &g; });
    if (!piece) world().Destroy(&g);
  }
  retiring_.push_back(std::move(level));
}

void CreateLevel::TakeDownStep() {
  LevelPieces& level = retiring_.front();
  while (level.next < level.pieces.size()) {
    GameObject* piece = level.pieces[level.next++].Get();
    if (!piece || piece->destroyRequested()) continue;  // picked up on the way
    world().Destroy(piece);
    return;
  }
  if (GameObject* root = level.root.Get()) world().Destroy(root);
  retiring_.erase(retiring_.begin());
}

void CreateLevel::FinishBuilding() {
  while (building_) BuildStep();
}

void CreateLevel::FinishPendingWork() {
  FinishBuilding();
  for (LevelPieces& level : retiring_)
    if (GameObject* root = level.root.Get()) world().Destroy(root);
  retiring_.clear();
}

void CreateLevel::LoadItemByListItem(const JsLevelData& level, GameObject& root) {
  FinishBuilding();
  Build& build = build_;
  build.root = Ref<GameObject>(&root);
  build.items.clear();
  for (const JsItemData& item : level.listItem)
    if (MovesOnItsOwn(item.type)) build.items.push_back(item);
  build.moving = build.items.size();
  for (const JsItemData& item : level.listItem)
    if (!MovesOnItsOwn(item.type)) build.items.push_back(item);
  build.next = 0;
  build.hidden.clear();
  building_ = true;
  // Every star's turn is counted from now, however late in the build the star is made.
  build.stars = std::make_shared<StarRow>();
  const auto starItems = static_cast<size_t>(std::count_if(
      build.items.begin(), build.items.end(), [](const JsItemData& item) { return item.type == TypeItem::Star; }));
  if (starItems > 0) StartCoroutine(StarTurns(build.stars, starItems));
}

void CreateLevel::BuildStep(size_t pieces) {
  Build& build = build_;
  GameObject* root = build.root.Get();
  if (!root) {
    building_ = false;  // the level went before it was whole
    return;
  }
  // The moving pieces are made (a few) a frame and wake in the frame after the last of them;
  // the others wake in the frame after they were made.
  if (!build.hidden.empty() && build.next >= build.moving) {
    WakeHidden();
    building_ = build.next < build.items.size();
    return;
  }
  const bool moving = build.next < build.moving;
  for (size_t made = 0; made < pieces; ++made) {
    if (!MakeNextPiece(*root)) {
      if (!build.hidden.empty()) WakeHidden();
      building_ = false;
      return;
    }
    if (moving && build.next >= build.moving) return;  // the moving ones wake on their own
  }
}

bool CreateLevel::MovingPiecesLeft() const {
  // Still to be made, or made and waiting to wake together.
  return building_ && (build_.next < build_.moving || (build_.next == build_.moving && !build_.hidden.empty()));
}

bool CreateLevel::MakeNextPiece(GameObject& root) {
  Build& build = build_;
  DataManager* data = DataManager::Instance();
  while (build.next < build.items.size()) {
    const JsItemData& item = build.items[build.next++];
    if (data && data->CheckSpecialItemIsUnlock(item.typeSpecialItem)) continue;  // never twice
    GameObject* obj = dataTemplates->CreateObject(item, &root.transform(), true);
    if (!obj) continue;
    if (!built_.empty() && built_.back().root.Get() == &root) built_.back().pieces.emplace_back(obj);
    Build::Made made{Ref<GameObject>(obj), item.type == TypeItem::Star, 0};
    if (made.star) {
      made.turn = build.stars->stars.size();
      build.stars->stars.push_back({Ref<GameObject>(obj), engine::Time::frameCount(), false});
    }
    build.hidden.push_back(std::move(made));
    return true;
  }
  return false;
}

void CreateLevel::WakeHidden() {
  StarRow& row = *build_.stars;
  for (Build::Made& made : build_.hidden) {
    GameObject* obj = made.object.Get();
    if (!obj) continue;
    if (!made.star) {
      obj->SetActive(true);
      continue;
    }
    StarRow::Star& star = row.stars[made.turn];
    star.awake = true;
    if (made.turn < row.turnsCome) ShowStar(star);  // else its turn shows it
  }
  build_.hidden.clear();
}

engine::Routine CreateLevel::StarTurns(std::shared_ptr<StarRow> row, size_t count) {
  // One routine for the whole row: each turn ends where a wait of its delay begun now would, in
  // turn order, and none in this frame.
  const double start = world().time().clock;
  const auto due = [start](size_t turn) { return engine::WaitEndTime(start, kStarStagger * static_cast<float>(turn)); };
  co_await engine::NextFrame{};
  for (size_t turn = 0; turn < count;) {
    const double end = due(turn);
    if (world().time().clock < end) {
      co_await engine::WaitUntil{[this, end] { return world().time().clock >= end; }};
      continue;
    }
    row->turnsCome = std::max(row->turnsCome, turn + 1);
    if (turn < row->stars.size() && row->stars[turn].awake) ShowStar(row->stars[turn]);
    ++turn;
  }
}

void CreateLevel::ShowStar(const StarRow::Star& star) {
  GameObject* obj = star.object.Get();
  if (!obj) return;
  if (star.madeInFrame == engine::Time::frameCount())
    StartCoroutine(WaitEffect(star.object, 0));  // a wait of 0 ends in the next frame
  else
    obj->SetActive(true);
}

bool CreateLevel::MovesOnItsOwn(TypeItem type) {
  const auto index = static_cast<size_t>(type);
  if (index >= movesOnItsOwn_.size()) movesOnItsOwn_.resize(index + 1, -1);
  if (movesOnItsOwn_[index] < 0) {
    const engine::Prefab prefab = dataTemplates ? dataTemplates->GetObject(type) : engine::Prefab{};
    const bool moves = prefab && (prefab->HasComponent(engine::Animator::StaticType()) ||
                                  prefab->HasComponent(engine::Animation::StaticType()) ||
                                  prefab->HasComponent(IMovementSettings::StaticType()));
    movesOnItsOwn_[index] = moves ? 1 : 0;
  }
  return movesOnItsOwn_[index] == 1;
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
