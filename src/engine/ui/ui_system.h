#pragma once
// Runs the interface: lays out every canvas, hands pointer events to what they hit and draws the
// canvases over the world. Pointer events come from the InputState queue (mouse and fingers),
// scripted clicks and taps go through the same dispatch.
//
// Scripted taps are screen points like every other: pixels from the bottom-left corner, y up.
// A scripted click names an object path ("Canvas/PausePopup/Home") and presses the middle of that
// object's rectangle, so a popup covering it takes the click as it would a finger's.

#include <SDL_render.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/input_state.h"
#include "engine/base/math.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

class Canvas;
class GameObject;
class PointerTarget;
class RectTransform;
class Transform;
class WindowSystem;

class UiSystem : public EngineSystem {
 public:
  // Draws through the window's draw hooks; with no window (headless) nothing is drawn. The
  // window is not owned and must outlive the system.
  explicit UiSystem(WindowSystem* window);

  // PollInput: layout, then the pointer events of this frame.
  void Run(World& world, FramePhase phase, float dt) override;
  void OnSceneUnloading(World& world) override;

  // Called by Canvas as it is enabled and disabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled root canvases in drawing order; valid for the current call.
  std::vector<Canvas*> CanvasOrder() const;

  // Fits each canvas to the camera and syncs the rectangles and grids of its active objects.
  void Layout();
  // Hands the pointer events queued in the world's input to their targets.
  void ProcessPointerEvents(World& world);
  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(Vector2 screenPoint) const;
  // The enabled pointer target that a pointer at this screen point reaches, or null.
  PointerTarget* TargetAt(Vector2 screenPoint) const;

  // ScriptedInput's click and tap. Click is false (and presses nothing) when the path names no
  // active object with an enabled pointer target, or something else covers its middle.
  bool Click(World& world, const std::string& path);
  // The same click on an object already in hand; `what` names it in the log (its name if empty).
  bool Click(World& world, GameObject& target, std::string_view what = {});
  void Tap(World& world, Vector2 screenPoint);

  static constexpr int kScriptPointer = 100;

  // Texture copies the interface issued in the last frame drawn (the world's are the render
  // system's).
  int lastDrawCount() const { return lastDrawCount_; }

 private:
  struct Press {
    int pointerId;
    Ref<PointerTarget> target;
  };
  void Draw(World& world, SDL_Renderer* renderer);
  template <class F>
  void Walk(GameObject& g, UiDrawState state, bool blocks, F& visit) const;
  void LayoutNode(Transform& t, const RectTransform* parentRect, Vector2 parentSize);

  // What the last layout pass was made for.
  struct LayoutInputs {
    struct CanvasSize {
      const Canvas* canvas;
      Vector2 size;
      // The hierarchy the canvas is in, and its changes.
      const GameObject* root;
      std::uint64_t structure;
      bool operator==(const CanvasSize&) const = default;
    };
    std::uint64_t rectangles = 0;
    std::vector<CanvasSize> canvases;
    bool operator==(const LayoutInputs&) const = default;
  };

  WindowSystem* window_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Press> presses_;
  int lastDrawCount_ = 0;
  LayoutInputs lastLayout_;
  bool laidOutGrid_ = false;  // the last pass went through an enabled grid
};

}  // namespace engine
