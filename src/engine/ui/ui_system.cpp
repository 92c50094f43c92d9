/*
 * Layout, hit testing and drawing all start from CanvasOrder, which filters and sorts the
 * registered canvases anew at each call. Walk is the traversal shared by drawing and hit testing:
 * it carries alpha, scale and blocking down the hierarchy and visits parents before children, so
 * that what is visited later lies on top. A Down event records its target in presses_, and later
 * events of that pointer go to the recorded target wherever the pointer is by then. Run, Click and
 * Draw each call Layout before they use the rectangles.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/window_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/static_layout_group.h"

namespace engine {

UiSystem::UiSystem(WindowSystem* window) : window_(window) {
  if (window_) window_->AddDrawHook([this](World& w, SDL_Renderer* r) { Draw(w, r); }, true);
}

void UiSystem::Run(World& world, FramePhase phase, float) {
  if (phase != FramePhase::PollInput) return;
  // Layout goes first, so that pointer events are tested against this frame's rectangles.
  Layout();
  ProcessPointerEvents(world);
}

// Forgets held pointers: their later Move, Up or Cancel finds no press and reaches nothing in the
// next scene.
void UiSystem::OnSceneUnloading(World&) { presses_.clear(); }

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removes dead references and any earlier entry for this canvas, so it is listed once. Re-adding
  // moves it to the end, which puts it above canvases of equal sortingOrder.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
  canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::CanvasOrder() const {
  std::vector<Canvas*> out;
  // A canvas with a parent is left out here; its graphics are reached when Walk goes through the
  // root canvas above it.
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && !c->transform().parent()) out.push_back(c);
  // The sort must be stable: canvases of equal sortingOrder keep the order in which they were
  // added.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// --- layout -------------------------------------------------------------------------------

void UiSystem::LayoutNode(Transform& t, const RectTransform* parentRect, Vector2 parentSize) {
  // The first of each kind, as GetComponent would find them, in one pass over the components.
  RectTransform* rt = nullptr;
  GridLayoutGroup* grid = nullptr;
  StaticLayoutGroup* group = nullptr;
  for (const auto& c : t.gameObject().components()) {
    if (!c || !c->IsAlive()) continue;
    if (!rt && c->IsA<RectTransform>())
      rt = static_cast<RectTransform*>(c.get());
    else if (!grid && c->IsA<GridLayoutGroup>())
      grid = static_cast<GridLayoutGroup*>(c.get());
    else if (!group && c->IsA<StaticLayoutGroup>())
      group = static_cast<StaticLayoutGroup*>(c.get());
  }
  // Sizes are handed down, so no rectangle asks its parents for theirs again.
  const Vector2 size = rt ? rt->SyncBelow(parentRect, parentSize) : Vector2{};
  if (grid && grid->enabled()) {
    grid->Apply();
    laidOutGrid_ = true;
  }
  // A static group that needs no layout ends the branch here, so nothing below it is visited in
  // this pass.
  if (group && group->enabled() && rt)
    if (!group->NeedsLayout(*rt, t)) return;
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) LayoutNode(*child, rt, size);
}

void UiSystem::Layout() {
  const std::vector<Canvas*> order = CanvasOrder();
  // A pass over unchanged rectangles in unchanged canvases changes nothing, so it is left out.
  // A grid reads fields anyone may set at any time: with one in view every pass is made.
  // Only the canvases' own hierarchies count: a level built or taken down elsewhere in the
  // world changes nothing the pass reads.
  LayoutInputs inputs;
  inputs.rectangles = RectTransform::changes();
  for (Canvas* c : order) {
    const GameObject& root = c->transform().root()->gameObject();
    inputs.canvases.push_back({c, c->size(), &root, root.hierarchyChanges()});
  }
  // laidOutGrid_ still describes the previous pass at this point. It is cleared only when a new
  // pass follows, which sets it again if it meets an enabled grid.
  const bool unchanged = !laidOutGrid_ && inputs == lastLayout_;
  if (!unchanged) laidOutGrid_ = false;
  for (Canvas* c : order) {
    c->SyncToCamera();
    if (!unchanged) LayoutNode(c->transform(), nullptr, {});
  }
  // Read again: the pass itself moves rectangles.
  inputs.rectangles = RectTransform::changes();
  // If the counter stood at 40 and the pass raised it to 52, 52 is stored. With 40 stored, the
  // next call would take this pass's own moves for a change and lay out again.
  lastLayout_ = std::move(inputs);
}

// --- walking the interface ----------------------------------------------------------------

template <class F>
void UiSystem::Walk(GameObject& g, UiDrawState state, bool blocks, F& visit) const {
  // state and blocks are copies, so what is changed here applies to this object and its
  // descendants but not to its siblings.
  if (!g.activeSelf()) return;
  for (CanvasGroup* group : g.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking, once switched off by a group,
    // stays off for everything below it.
    state.alpha *= mathf::Clamp01(group->alpha);
    blocks = blocks && group->blocksRaycasts;
  }
  // The scale replaces an outer one instead of multiplying with it: a control at 0.9 inside one at
  // 0.8 is drawn at 0.9, about its own centre.
  if (Selectable* s = g.GetComponent<Selectable>(); s && s->enabled() && s->visualScale() != 1.0f) {
    if (const RectTransform* rt = g.GetComponent<RectTransform>()) {
      const Rect r = rt->rect();
      state.scaled = true;
      state.scale = s->visualScale();
      state.scaleCenter = WorldQuad::Of(g.transform(), r.x, r.y, r.width, r.height).center;
    }
  }
  for (Graphic* graphic : g.GetComponents<Graphic>())
    if (graphic->enabled()) visit(*graphic, state, blocks);
  for (Transform* child : g.transform().children()) Walk(child->gameObject(), state, blocks, visit);
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const {
  const Vector3 w = Canvas::UiView().ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  const Vector2 p{w.x, w.y};
  const std::vector<Canvas*> order = CanvasOrder();
  // Goes from the topmost canvas down. Within a canvas the last match wins, as it is drawn over
  // the earlier ones.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* top = nullptr;
    // Transparent groups and groups that let pointers through are not there for pointers.
    auto visit = [&](Graphic& g, const UiDrawState& s, bool blocks) {
      if (g.raycastTarget && blocks && s.alpha > 0 && g.worldQuad().Contains(p)) top = &g;
    };
    Walk((*it)->gameObject(), UiDrawState{}, true, visit);
    if (top) return top;
  }
  return nullptr;
}

PointerTarget* UiSystem::TargetAt(Vector2 screenPoint) const {
  Graphic* hit = Raycast(screenPoint);
  if (!hit) return nullptr;
  // Climbs from the graphic that was hit, so a label inside a button reaches the button. A graphic
  // with no enabled target on it or above it gives null and still hides what lies behind it.
  for (const Transform* t = &hit->transform(); t; t = t->parent())
    for (PointerTarget* target : t->gameObject().GetComponents<PointerTarget>())
      if (target->isActiveAndEnabled()) return target;
  return nullptr;
}

// --- pointers -----------------------------------------------------------------------------

void UiSystem::ProcessPointerEvents(World& world) {
  for (const PointerEvent& e : world.input().TakePointerEvents()) {
    auto press =
        std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == e.pointerId; });
    switch (e.kind) {
      case PointerEvent::Kind::Down: {
        // A second Down without an Up replaces the old press; the earlier target is not told.
        if (press != presses_.end()) presses_.erase(press);
        // A tool window under the mouse keeps the press for itself.
        if (e.pointerId == InputState::kMousePointer && DebugGui::WantsPointer()) break;
        PointerTarget* target = TargetAt(e.position);
        // Recorded even when the target is null or not interactable. Such a target gets no
        // OnPointerDown but does get the later drag and up calls.
        presses_.push_back({e.pointerId, Ref<PointerTarget>(target)});
        if (target && target->IsInteractable()) target->OnPointerDown(e);
        break;
      }
      case PointerEvent::Kind::Move:
        if (press != presses_.end())
          if (PointerTarget* t = press->target.Get()) t->OnDrag(e);
        break;
      case PointerEvent::Kind::Up:
      case PointerEvent::Kind::Cancel: {
        if (press == presses_.end()) break;
        // The reference is copied and the press erased before the callbacks, because a handler may
        // change presses_, for example by a scripted click, and that would invalidate the
        // iterator.
        Ref<PointerTarget> target = press->target;
        presses_.erase(press);
        PointerTarget* t = target.Get();
        if (!t) break;
        if (e.kind == PointerEvent::Kind::Cancel) {
          t->OnPointerCancel(e);
          break;
        }
        // The handler may destroy its own object, which is why the reference is tested again
        // before the click.
        t->OnPointerUp(e);
        // A click: released over what it was pressed on.
        if (target && TargetAt(e.position) == t && t->IsInteractable()) t->OnPointerClick(e);
        break;
      }
    }
  }
}

bool UiSystem::Click(World& world, const std::string& path) {
  GameObject* g = world.Find(path);
  return g && Click(world, *g, path);
}

bool UiSystem::Click(World& world, GameObject& target, std::string_view what) {
  PointerTarget* wanted = nullptr;
  // Keeps the first enabled target, the same one TargetAt would choose on this object.
  for (PointerTarget* t : target.GetComponents<PointerTarget>())
    if (t->isActiveAndEnabled()) wanted = wanted ? wanted : t;
  const RectTransform* rt = target.GetComponent<RectTransform>();
  if (!wanted || !rt) return false;
  Layout();
  const auto corners = rt->screenCorners();
  // The midpoint of a diagonal: corners at (100, 40) and (300, 100) give (200, 70).
  const Vector2 middle = (corners[0] + corners[2]) * 0.5f;
  if (PointerTarget* reached = TargetAt(middle); reached != wanted) {
    const std::string named(what.empty() ? std::string_view(target.name()) : what);
    Debug::Log("Scripted click on '" + named + "' is covered by '" +
               (reached ? reached->gameObject().name() : std::string("nothing")) + "'");
    return false;
  }
  // True means the tap was sent to the target; one that is not interactable still ignores the
  // click.
  Tap(world, middle);
  return true;
}

// Both events are queued and dispatched at once, without waiting for the next PollInput. Pointer
// events already in the queue are handled in the same call.
void UiSystem::Tap(World& world, Vector2 screenPoint) {
  world.input().PointerDown(kScriptPointer, screenPoint);
  world.input().PointerUp(kScriptPointer, screenPoint);
  ProcessPointerEvents(world);
}

// --- drawing ------------------------------------------------------------------------------

void UiSystem::Draw(World& world, SDL_Renderer* renderer) {
  RenderSystem* rs = world.GetSystem<RenderSystem>();
  if (!rs || !rs->cache()) return;
  // Objects may have moved since PollInput. When nothing has changed this costs little more than
  // the comparison.
  Layout();
  DrawContext context(renderer, *rs->cache(), Canvas::UiView());
  for (Canvas* canvas : CanvasOrder()) {
    UiDrawState state;
    state.canvasScale = canvas->scaleFactor();
    auto visit = [&](Graphic& g, const UiDrawState& s, bool) { g.DrawUi(context, s); };
    Walk(canvas->gameObject(), state, true, visit);
  }
  lastDrawCount_ = context.draws();
}

}  // namespace engine
