/*
 * Switches scenes through one kept object and disables the screen saver. SwitchScene records the
 * scenes, then hands the name to a coroutine on the instance, which waits, starts the load and
 * leaves the operation in async until Update clears it. Initialize must run first, or a switch is
 * recorded but loads nothing.
 */
#include "gameplay/scene_managers.h"

#include <SDL_video.h>

namespace quillbox {

using engine::World;

void SceneManagers::Initialize(World& world) {
  engine::GameObject* g = world.CreateGameObject("SceneManagers");
  auto* manager = g->AddComponent<SceneManagers>();
  SetInstance(manager);
  g->SetHidden(true);
  world.DontDestroyOnLoad(g);
}

void SceneManagers::SwitchScene(TypeNameScene type) {
  // The record changes before the wait and the load, so currentNameScene can already name a scene
  // that is not active yet.
  oldNameScene = currentNameScene;
  currentNameScene = type;
  if (SceneManagers* instance = Instance()) instance->StartAsyn(std::string(ToName(type)));
}

void SceneManagers::StartAsyn(std::string nameScene) { StartCoroutine(LoadALevel(std::move(nameScene)), "LoadALevel"); }

engine::Routine SceneManagers::LoadALevel(std::string levelName) {
  // Game time: a switch asked for while time is stopped waits until it runs again.
  co_await engine::WaitForSeconds{0.2f};
  async = world().LoadSceneAsync(levelName);
  // Update may reset async as soon as the load is done, so the wait holds its own reference to the
  // operation.
  const auto op = async;
  co_await engine::WaitUntil{[op] { return op->isDone; }};
}

void SceneManagers::Update() {
  if (async && async->isDone) async.reset();
}

std::string SceneManagers::GetNameSceneActive() {
  World* w = World::Current();
  return w ? w->activeSceneName() : std::string();
}

void SceneManagers::ResetForTests() {
  oldNameScene = TypeNameScene::None;
  currentNameScene = TypeNameScene::None;
  SetInstance(nullptr);
}

void AntiSleepMode::Initialize(World&) { SDL_DisableScreenSaver(); }

void AntiSleepMode::Start() { SDL_DisableScreenSaver(); }

}  // namespace quillbox
