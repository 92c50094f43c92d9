// One typical screen drawn by the engine (four background layers, 40 sprites, HUD text and
// images) next to a bare SDL loop copying the same textures to the same places. Needs a display
// (run under Xvfb at 1280x720); the budget is at most 1.15 times the bare loop's CPU time. Both
// count the CPU of every thread of the process: the renderer's driver rasterises on threads of
// its own, and the game's background writer is one too.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/application.h"
#include "engine/base/files.h"
#include "engine/core/world.h"
#include "engine/engine_setup.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// The world and the lists the bare loop replays. The window is borrowed: Build hands its ownership
// to the world, so the pointer is good for as long as the world is.
struct Scene {
  std::unique_ptr<World> world;
  WindowSystem* window = nullptr;
  struct Copy {
    std::shared_ptr<const Sprite> sprite;
    SDL_FRect dst;
  };
  std::vector<Copy> sprites;  // what the bare loop draws, in the engine's order
  struct Label {
    std::string text;
    SDL_FRect dst;
  };
  std::vector<Label> labels;
};

// Benchmark functions receive just a State, so the scene reaches them through this pointer; main
// owns the scene and sets the pointer before the runs.
Scene* g_scene = nullptr;

// The sprite's name serves twice, as the object's name and in the path: "star" loads
// sprites/star.svg.
SpriteRenderer* AddSprite(World& w, const char* sprite, Vector3 at, const char* layer, int order) {
  auto* r = w.CreateGameObject(sprite)->AddComponent<SpriteRenderer>();
  r->SetSprite(Asset<Sprite>::Load(std::string("sprites/") + sprite + ".svg"));
  r->SetSortingLayerName(layer);
  r->sortingOrder = order;
  r->transform().SetPosition(at);
  return r;
}

// Both anchors are (0, 1), so the position counts from the canvas's top left corner and a negative
// y goes down: (240, -110) lies 60 units below (240, -50).
Text* AddLabel(World& w, GameObject* canvas, const char* text, Vector2 at) {
  GameObject* g = w.CreateGameObject(text, &canvas->transform());
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({0, 1});
  rt->SetSizeDelta({420, 60});
  rt->SetAnchoredPosition(at);
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = 44;
  t->wrap = false;
  return t;
}

// Makes the screen through the engine, runs one frame and reads back where things stand, so the
// bare loop takes its places from the engine and not from a second copy of the layout. Returns
// null when the window cannot be opened.
std::unique_ptr<Scene> Build() {
  auto scene = std::make_unique<Scene>();
  scene->world = std::make_unique<World>();
  World& w = *scene->world;
  w.MakeCurrent();
  auto window = WindowSystem::Open({1280, 720, "render_frame", false});
  if (!window) return nullptr;
  scene->window = window.get();
  w.AddSystem(std::move(window), {FramePhase::PollInput, FramePhase::Render});
  InstallEngineSystems(w, EngineSetup{scene->window});

  GameObject* cam = w.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 4.75f;
  const char* backgrounds[] = {"bg_sky", "bg_far_hills", "bg_clouds", "bg_near_hills"};
  for (int i = 0; i < 4; ++i) AddSprite(w, backgrounds[i], {0, 0, 0}, "Background", i);
  const char* things[] = {"star",   "heart",       "ground_mid",  "thorns",
                          "bird_0", "spring_idle", "knight_body", "block_move_h"};
  // Four rows of ten. For i = 23 the column is 3 and the row 2, so block_move_h stands at x = -7.5
  // + 3 * 1.65 = -2.55 and y = -3.5 + 2 * 1.9 = 0.3.
  for (int i = 0; i < 40; ++i) {
    const float x = -7.5f + static_cast<float>(i % 10) * 1.65f;
    const float y = -3.5f + static_cast<float>(i / 10) * 1.9f;
    AddSprite(w, things[i % 8], {x, y, 0}, i % 8 == 6 ? "Player" : "Items", i);
  }
  GameObject* canvas = w.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  AddLabel(w, canvas, "Score: 1250", {240, -50});
  AddLabel(w, canvas, "High Score: 9000", {240, -110});
  AddLabel(w, canvas, "Map: 0", {700, -50});
  AddLabel(w, canvas, "Level: 12", {700, -110});
  // One frame has to run before the lists are filled, so that the view, the draw order and the
  // label corners read below belong to a screen the engine has laid out.
  w.Frame(1.0f / 60);

  // The bare loop's copies: the same textures at the same pixel rectangles.
  const CameraView view = w.GetSystem<RenderSystem>()->FrameView();
  for (Renderer* r : w.GetSystem<RenderSystem>()->DrawOrder()) {
    // The cast relies on DrawOrder() holding nothing but SpriteRenderers, the kind AddSprite
    // creates.
    auto* s = static_cast<SpriteRenderer*>(r);
    const Vector2 size = s->sprite->worldSize() * view.pixelsPerUnit();
    const Vector2 c = view.WorldToPixel(Vector2(s->bounds().center.x, s->bounds().center.y));
    // From the centre to the top left corner, as SDL places rectangles: a 100 by 80 sprite centred
    // on (640, 360) starts at (590, 320).
    scene->sprites.push_back({s->sprite.shared(), {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}});
  }
  for (Text* t : w.FindObjectsOfType<Text>()) {
    const auto corners = t->rectTransform()->screenCorners();
    // The interface counts y upwards and SDL downwards, hence 720 minus y: 670 becomes 50. Width
    // and height stay 0 here; BM_BareSdlFrame takes them from the text's texture.
    scene->labels.push_back({t->text, {corners[1].x, 720 - corners[1].y, 0, 0}});
  }
  return scene;
}

void BM_EngineFrame(benchmark::State& state) {
  World& w = *g_scene->world;
  for (auto _ : state) w.Frame(1.0f / 60);
  // The world's copies and the interface's, as the bare loop counts both.
  state.counters["draws"] = w.GetSystem<RenderSystem>()->lastDrawCount() + w.GetSystem<UiSystem>()->lastDrawCount();
}

void BM_BareSdlFrame(benchmark::State& state) {
  SDL_Renderer* r = g_scene->window->renderer();
  TextureCache& cache = *g_scene->world->GetSystem<RenderSystem>()->cache();
  const CameraView view = g_scene->world->GetSystem<RenderSystem>()->FrameView();
  struct Ready {
    SDL_Texture* texture;
    SDL_FRect dst;
  };
  std::vector<Ready> ready;
  // Textures are looked up once, before the timing starts, so the loop below does no cache work.
  for (auto& c : g_scene->sprites)
    ready.push_back({cache.Sprite(*c.sprite, RenderSystem::WorldRasterScale(*c.sprite, view)).texture, c.dst});
  for (auto& l : g_scene->labels) {
    const CachedTexture t = cache.Text(l.text, 29, false, 0, TextAlignment::Left);
    ready.push_back({t.texture, {l.dst.x, l.dst.y, static_cast<float>(t.width), static_cast<float>(t.height)}});
  }
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 32, 48, 80, 255);
    SDL_RenderClear(r);
    for (const Ready& x : ready) {
      // Colour and alpha modulation stay with an SDL texture, and these textures are shared with
      // the engine's cache, so both are set back to neutral before each copy.
      SDL_SetTextureColorMod(x.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(x.texture, 255);
      SDL_RenderCopyF(r, x.texture, nullptr, &x.dst);
    }
    SDL_RenderPresent(r);
  }
  // Reported under the same name as the engine's count: the two times compare fairly when the
  // draws agree.
  state.counters["draws"] = static_cast<double>(ready.size());
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->MeasureProcessCPUTime();
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "render_frame needs a display: run it under Xvfb (xvfb-run -s '-screen 0 1280x720x24')\n");
    return 1;
  }
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  auto scene = Build();
  if (!scene) return 1;
  g_scene = scene.get();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_scene = nullptr;
  return 0;
}
