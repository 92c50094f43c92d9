// The World's own lifetime, and which world is current.
#include "engine/core/world.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/trace.h"

namespace engine {

namespace {
// Main thread only.
World* g_current = nullptr;
CurrentWorldScope* g_innermostScope = nullptr;
}  // namespace

namespace {
// Trace lines carry the frame and game time of the current world, whichever that is.
TraceStamp CurrentWorldStamp() {
  const World* w = World::Current();
  return w ? TraceStamp{w->time().frameCount, w->time().time} : TraceStamp{};
}
}  // namespace

World::World() { Trace::SetStampSource(&CurrentWorldStamp); }

World::~World() {
  // Tear down without lifecycle callbacks into a half-destroyed world.
  for (auto& g : owned_)
    if (g) {
      for (auto& c : g->components()) c->Internal_MarkDead();
    }
  routines_.Clear();
  systems_.clear();
  owned_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();

  // No scope may hand this world back once it is gone.
  for (CurrentWorldScope* s = g_innermostScope; s; s = s->outer_)
    if (s->previous_ == this) s->previous_ = nullptr;
  if (g_current == this) {
    g_current = nullptr;
    for (CurrentWorldScope* s = g_innermostScope; s; s = s->outer_)
      if (s->world_ == this) {
        g_current = s->previous_;
        break;
      }
  }
}

World* World::Current() { return g_current; }

World& World::Get() {
  if (!g_current) {
    std::fputs("World::Get: no world is current (World::MakeCurrent or a CurrentWorldScope)\n", stderr);
    std::abort();
  }
  return *g_current;
}

void World::MakeCurrent() { g_current = this; }

CurrentWorldScope::CurrentWorldScope(World& world) : world_(&world), previous_(g_current), outer_(g_innermostScope) {
  g_innermostScope = this;
  g_current = world_;
}

CurrentWorldScope::~CurrentWorldScope() {
  g_current = previous_;
  for (CurrentWorldScope** link = &g_innermostScope; *link; link = &(*link)->outer_)
    if (*link == this) {
      *link = outer_;
      break;
    }
}

}  // namespace engine
