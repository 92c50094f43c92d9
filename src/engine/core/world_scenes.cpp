// The World's scene loading: a requested scene replaces the loaded one at the start of a later
// frame.
#include "engine/base/log.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"

namespace engine {

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::move(name);
  pendingLoads_.push_back({op, time_.frameCount});
  return op;
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> ready;
  std::vector<PendingLoad> later;
  // A request made at frameCount 10 stays in later for that frame and loads once the count reaches
  // 11.
  for (auto& p : pendingLoads_) (p.requestedFrame < time_.frameCount ? ready : later).push_back(p);
  // Put back before loading starts, so a LoadSceneAsync call made during the loop is kept for a
  // later frame.
  pendingLoads_ = std::move(later);
  for (auto& p : ready) {
    std::shared_ptr<const TemplateAsset> scene = sceneSource ? sceneSource(p.op->sceneName) : nullptr;
    // A failed load keeps the current scene, but the operation still ends as done.
    if (!scene) {
      Debug::LogError("Scene '" + p.op->sceneName + "' couldn't be loaded");
      p.op->isDone = true;
      p.op->progress = 1;
      continue;
    }
    for (auto& s : systems_) s->OnSceneUnloading(*this);
    for (GameObject* g : RootObjects())
      if (g->IsAlive() && g->sceneId() == activeSceneId_) DestroyNow(*g);
    // Changed only after the teardown, which matches objects by the old id.
    activeSceneId_ = ++sceneSerial_;
    activeSceneName_ = p.op->sceneName;
    scene->InstantiateScene(*this);
    p.op->isDone = true;
    p.op->progress = 1;
    sceneActivated.Invoke(activeSceneName_);
  }
}

}  // namespace engine
